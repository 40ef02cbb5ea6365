// The grammar of VXC. There is no syntax tree: the actions emit code as the text goes by, operands before operators.
//
// Both modes share it. They differ only in what follows the `=` of a global
// variable, which is why parser_input.cpp makes that a token of its own where
// initial values are constants.

%require "3.6"
%expect 0

%define api.pure full
%define api.token.prefix {GRAMMAR_}
%define api.value.type {corvane::parser_value}
%define api.location.type {corvane::source_position}
%locations

// An action must not run, and complain, on a token that is about to be a syntax error.
%define lr.default-reduction consistent

%code requires {
#include "compiler/parser_input.h"
}

%code {
#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/control_scopes.h"
#include "compiler/init_function.h"
#include "compiler/initial_values.h"
#include "compiler/lvalues.h"
#include "compiler/operators.h"
#include "compiler/program_strings.h"

using namespace corvane;

#define yylex next_parser_token
#define yyerror(position, message) report_parser_error(message)
#define YYINITDEPTH max_parser_depth
#define YYSTACK_USE_ALLOCA 1 // the stacks never grow, so there is nothing to free

// A symbol's location is that of its last token, and the code of an action belongs there, however far the
// lexer has looked ahead.
#define YYLLOC_DEFAULT(location, symbols, count) (code_buffer.emitting_position = (location) = YYRHSLOC(symbols, count))
}

%token <name> IDENTIFIER LOCAL
%token <number> NUMBER CLOSURE QUOTED_AGGREGATE
%token <real> FLOAT
%token <text> STRING
%token <symbol> SYMBOL
%token <operation> ASSIGN CONSTANT_ASSIGN

%token ARROW "->" COLON_COLON "::" RANGE ".." INC "++" DEC "--" NOT "!" LAND "&&" LOR "||"
%token EQ "==" NE "!=" LE "<=" GE ">=" LSH "<<" RSH ">>"

%token BREAK "break" CASE "case" CATCH "catch" CONTINUE "continue" DEFAULT "default" DO "do" ELSE "else" FOR "for"
%token IF "if" INHERIT "inherit" PARSE_COMMAND "parse_command" RETURN "return" SSCANF "sscanf" SWITCH "switch"
%token WHILE "while"
%token NOMASK "nomask" PRIVATE "private" PROTECTED "protected" PUBLIC "public" STATIC "static" VARARGS "varargs"
%token VIRTUAL "virtual"
%token CLOSURE_TYPE "closure" FLOAT_TYPE "float" INT "int" MAPPING "mapping" MIXED "mixed" OBJECT "object"
%token STATUS "status" STRING_TYPE "string" SYMBOL_TYPE "symbol" VOID "void"

%type <name> name
%type <modifiers> modifier modifiers
%type <type> basic_type optional_basic_type optional_star cast_type local_type local_variables
%type <declared> declaration variable_declared variables
%type <inherit> inherit_modifiers qualified_modifiers
%type <number> constant initial_values optional_initial_values mapping_values lvalue_arguments
%type <number> here do_head switch_head
%type <choice> if_head else_head
%type <test> loop_condition for_condition
%type <loop> loop_head
%type <label> case_value
%type <value> comma_expression expression operand primary literal aggregate assignable element call
%type <list> array_elements array_contents mapping_entries mapping_contents
%type <function> function_name
%type <call> call_head call_other_head

// The recovery from a syntax error may throw away the head of a statement whose end will never come.
%destructor { leave_control_scope(); } if_head else_head loop_head do_head
%destructor { leave_switch($$); } switch_head

// An "else" belongs to the nearest "if".
%precedence WITHOUT_ELSE
%precedence "else"

// In front of an assignment, a variable or an element is its target rather than a value.
%precedence AS_VALUE
%precedence ASSIGN

%right '?'
%left "||"
%left "&&"
%left '|'
%left '^'
%left '&'
%left "==" "!="
%left '<' '>' "<=" ">="
%left "<<" ">>"
%left '+' '-'
%left '*' '/' '%'
%precedence PREFIX

%%

program
    : %empty
    | program definition
    ;

definition
    : inherit_modifiers "inherit" string_constant ';'   { inherit_file(joined_string(), $1); }
    | function
    | variables ';'
    | ';'                                               { print_compile_error("Extra ';'. Ignored."); }
    ;

name
    : IDENTIFIER
    | LOCAL
    ;

here
    : %empty                                            { $$ = code_size(); }
    ;

// Types

declaration
    : modifiers optional_basic_type optional_star name  { $$ = {$1, static_cast<type_code>($2 | $3), $4}; }
    ;

modifiers
    : %empty                                            { $$ = 0; }
    | modifiers modifier                                { $$ = $1 | $2; }
    ;

modifier
    : "nomask"                                          { $$ = FUNC_NOMASK; }
    | "private"                                         { $$ = FUNC_PRIVATE; }
    | "protected"                                       { $$ = 0; }
    | "public"                                          { $$ = FUNC_PUBLIC; }
    | "static"                                          { $$ = FUNC_STATIC; }
    | "varargs"                                         { $$ = FUNC_VARARGS; }
    | "virtual"                                         { $$ = FUNC_VIRTUAL; }
    ;

optional_basic_type
    : %empty                                            { $$ = TYPE_UNKNOWN; }
    | basic_type
    ;

basic_type
    : "closure"                                         { $$ = TYPE_CLOSURE; }
    | "float"                                           { $$ = TYPE_FLOAT; }
    | "int"                                             { $$ = TYPE_INT; }
    | "mapping"                                         { $$ = TYPE_MAPPING; }
    | "mixed"                                           { $$ = TYPE_MIXED; }
    | "object"                                          { $$ = TYPE_OBJECT; }
    | "status"                                          { $$ = TYPE_INT; }
    | "string"                                          { $$ = TYPE_STRING; }
    | "symbol"                                          { $$ = TYPE_SYMBOL; }
    | "void"                                            { $$ = TYPE_VOID; }
    ;

optional_star
    : %empty                                            { $$ = 0; }
    | '*'                                               { $$ = TYPE_ARRAY; }
    ;

// Inheritance. The words "functions" and "variables" are not reserved, so `private functions` reads as a declaration
// until the next token tells it from one.

inherit_modifiers
    : modifiers                                         { $$ = add_inherit_modifiers({}, $1); }
    | qualified_modifiers modifiers                     { $$ = add_inherit_modifiers($1, $2); }
    ;

qualified_modifiers
    : declaration                                       { $$ = add_qualified_modifiers({}, $1); }
    | qualified_modifiers modifiers name                { $$ = add_qualified_modifiers($1, {$2, TYPE_UNKNOWN, $3}); }
    ;

// Functions

function
    : function_head ';'                                 { end_prototype(); }
    | function_head <number>{ $$ = begin_function_body(); } block
                                                        { end_function_body($2); }
    ;

function_head
    : declaration { begin_function($1); } '(' optional_parameters ')'
                                                        { end_function_head(); }
    ;

optional_parameters
    : %empty
    | parameters
    ;

parameters
    : declaration                                       { declare_parameter($1); }
    | parameters ',' declaration                        { declare_parameter($3); }
    ;

// Global variables

variables
    : variable_declared                                 { $$ = $1; declare_variable($1); }
    | variable_declared CONSTANT_ASSIGN { begin_initial_value($1); } initial_value
                                                        { $$ = $1; end_initial_value($1, $2); }
    | variable_declared ASSIGN { begin_initializer($1); } expression
                                                        { $$ = $1; end_initializer($1, $2, $4); }
    ;

variable_declared
    : declaration                                       { $$ = first_variable_of($1); }
    | variables ',' optional_star name                  { $$ = next_variable_of($1, $3, *$4); }
    ;

initial_value
    : constant                                          { push_initial_value(int_value($1)); }
    | FLOAT                                             { push_initial_value(float_value($1)); }
    | '-' FLOAT                                         { push_initial_value(float_value(-$2)); }
    | string_constant                                   { push_initial_string(joined_string()); }
    | SYMBOL                                            { push_initial_symbol($1); }
    | CLOSURE                                           { push_initial_closure($1); }
    | '(' '{' optional_initial_values '}' ')'           { push_initial_array($3, 0); }
    | QUOTED_AGGREGATE optional_initial_values '}' ')'  { push_initial_array($2, $1); }
    | '(' '[' ']' ')'                                   { push_initial_mapping(); }
    | name '(' optional_initial_values ')'              { push_initial_call(*$1, $3); }
    ;

optional_initial_values
    : %empty                                            { $$ = 0; }
    | initial_values
    | initial_values ','
    ;

initial_values
    : initial_value                                     { $$ = 1; }
    | initial_values ',' initial_value                  { $$ = count_initial_value($1); }
    ;

// Constants

string_constant
    : STRING                                            { begin_joined_string($1); }
    | string_constant '+' STRING                        { extend_joined_string($3); }
    ;

constant
    : NUMBER
    | '(' constant ')'                                  { $$ = $2; }
    | '-' constant %prec PREFIX                         { $$ = fold_constants(0, OP_SUBTRACT, $2); }
    | "!" constant %prec PREFIX                         { $$ = $2 == 0; }
    | '~' constant %prec PREFIX                         { $$ = ~$2; }
    | constant '|' constant                             { $$ = $1 | $3; }
    | constant '^' constant                             { $$ = $1 ^ $3; }
    | constant '&' constant                             { $$ = $1 & $3; }
    | constant "==" constant                            { $$ = $1 == $3; }
    | constant "!=" constant                            { $$ = $1 != $3; }
    | constant '<' constant                             { $$ = $1 < $3; }
    | constant '>' constant                             { $$ = $1 > $3; }
    | constant "<=" constant                            { $$ = $1 <= $3; }
    | constant ">=" constant                            { $$ = $1 >= $3; }
    | constant "<<" constant                            { $$ = fold_constants($1, OP_LSH, $3); }
    | constant ">>" constant                            { $$ = fold_constants($1, OP_RSH, $3); }
    | constant '+' constant                             { $$ = fold_constants($1, OP_ADD, $3); }
    | constant '-' constant                             { $$ = fold_constants($1, OP_SUBTRACT, $3); }
    | constant '*' constant                             { $$ = fold_constants($1, OP_MULTIPLY, $3); }
    | constant '/' constant                             { $$ = fold_constants($1, OP_DIVIDE, $3); }
    | constant '%' constant                             { $$ = fold_constants($1, OP_MODULO, $3); }
    ;

// Statements

block
    : '{' local_declarations '}'
    | '{' local_declarations statements '}'
    ;

local_declarations
    : %empty
    | local_declarations local_variables ';'
    ;

local_variables
    : local_type optional_star name                     { $$ = $1; add_local_name(*$3, $1 | $2); }
    | local_variables ',' optional_star name            { $$ = $1; add_local_name(*$4, $1 | $3); }
    ;

local_type
    : basic_type
    | modifier modifiers optional_basic_type            { $$ = $3; refuse_virtual($1 | $2); }
    ;

statements
    : statement
    | statements statement
    ;

statement
    : comma_expression ';'                              { end_expression_statement($1); }
    | block
    | if_head statement %prec WITHOUT_ELSE              { end_if($1); }
    | else_head statement                               { end_if_else($1); }
    | loop_head statement                               { end_loop($1); }
    | do_head statement "while" '(' loop_condition ')' ';'
                                                        { end_do_loop($1, $5); }
    | switch_head statement                             { end_switch($1); }
    | "case" case_value ':'                             { add_case_label($2); }
    | "case" case_value ".." case_value ':'             { add_case_range($2, $4); }
    | "default" ':'                                     { add_default_label(); }
    | "break" ';'                                       { emit_break(); }
    | "continue" ';'                                    { emit_continue(); }
    | "return" ';'                                      { emit_return(); }
    | "return" comma_expression ';'                     { emit_return($2); }
    | ';'
    | error ';'
    ;

if_head
    : "if" '(' comma_expression ')'                     { $$ = begin_if($3); }
    ;

else_head
    : if_head statement "else"                          { $$ = begin_second_choice($1); }
    ;

loop_head
    : "while" '(' loop_condition ')'                    { $$ = begin_loop($3); }
    | "for" '(' side_effect ';' for_condition ';' side_effect ')'
                                                        { $$ = begin_loop($5); }
    ;

do_head
    : "do"                                              { $$ = begin_do_loop(); }
    ;

loop_condition
    : comma_expression                                  { $$ = make_condition($1); }
    ;

for_condition
    : %empty                                            { $$ = make_condition(emit_number(1)); }
    | loop_condition
    ;

side_effect
    : %empty
    | comma_expression                                  { insert_pop_value($1); }
    ;

switch_head
    : "switch" '(' comma_expression ')'                 { $$ = begin_switch(); }
    ;

case_value
    : constant                                          { $$ = {$1, false}; }
    | string_constant                                   { $$ = string_case_value(joined_string()); }
    ;

// Expressions

comma_expression
    : expression
    | comma_expression ',' { insert_pop_value($1); } expression
                                                        { $$ = end_comma($1, $4); }
    ;

expression
    : operand
    | assignable ASSIGN expression                      { $$ = emit_assignment($1, $2, $3); }
    | operand ASSIGN expression                         { $$ = refuse_assignment($1); }
    ;

operand
    : primary
    | operand '?' <choice>{ $$ = begin_first_choice(OP_BRANCH_WHEN_ZERO); }
      comma_expression ':' <choice>{ $$ = begin_second_choice($3); }
      operand %prec '?'                                 { $$ = end_conditional($1, $6, $4, $7); }
    | operand "||" <number>{ $$ = emit_forward_branch(OP_LOR); } operand
                                                        { $$ = end_logical($1, $3, $4); }
    | operand "&&" <number>{ $$ = emit_forward_branch(OP_LAND); } operand
                                                        { $$ = end_logical($1, $3, $4); }
    | operand '|' operand                               { $$ = emit_binary($1, OP_OR, $3); }
    | operand '^' operand                               { $$ = emit_binary($1, OP_XOR, $3); }
    | operand '&' operand                               { $$ = emit_binary($1, OP_AND, $3); }
    | operand "==" operand                              { $$ = emit_binary($1, OP_EQ, $3); }
    | operand "!=" operand                              { $$ = emit_binary($1, OP_NE, $3); }
    | operand '<' operand                               { $$ = emit_binary($1, OP_LT, $3); }
    | operand '>' operand                               { $$ = emit_binary($1, OP_GT, $3); }
    | operand "<=" operand                              { $$ = emit_binary($1, OP_LE, $3); }
    | operand ">=" operand                              { $$ = emit_binary($1, OP_GE, $3); }
    | operand "<<" operand                              { $$ = emit_binary($1, OP_LSH, $3); }
    | operand ">>" operand                              { $$ = emit_binary($1, OP_RSH, $3); }
    | operand '+' operand                               { $$ = emit_addition($1, $3); }
    | operand '-' operand                               { $$ = emit_binary($1, OP_SUBTRACT, $3); }
    | operand '*' operand                               { $$ = emit_binary($1, OP_MULTIPLY, $3); }
    | operand '/' operand                               { $$ = emit_binary($1, OP_DIVIDE, $3); }
    | operand '%' operand                               { $$ = emit_binary($1, OP_MODULO, $3); }
    | '-' operand %prec PREFIX                          { $$ = emit_minus($2); }
    | "!" operand %prec PREFIX                          { $$ = emit_not($2); }
    | '~' operand %prec PREFIX                          { $$ = emit_complement($2); }
    | '(' cast_type ')' operand %prec PREFIX            { $$ = emit_cast($2, $4); }
    | '(' '{' cast_type '}' ')' operand %prec PREFIX    { $$ = declare_type($3, $6); }
    | "++" assignable                                   { $$ = emit_increment($2, OP_PRE_INC); }
    | "--" assignable                                   { $$ = emit_increment($2, OP_PRE_DEC); }
    | assignable "++"                                   { $$ = emit_increment($1, OP_POST_INC); }
    | assignable "--"                                   { $$ = emit_increment($1, OP_POST_DEC); }
    | '&' name                                          { $$ = make_reference(emit_variable(*$2)); }
    | '&' '(' element ')'                               { $$ = make_reference($3); }
    ;

cast_type
    : basic_type optional_star                          { $$ = $1 | $2; }
    ;

primary
    : assignable %prec AS_VALUE                         { $$ = use_as_value($1); }
    | literal
    | aggregate
    | call
    | '(' comma_expression ')'                          { $$ = end_parentheses($2); }
    ;

assignable
    : name                                              { $$ = emit_variable(*$1); }
    | element
    ;

element
    : primary '[' expression ']'                        { $$ = emit_index($1, OP_INDEX, $3); }
    | primary '[' '<' expression ']'                    { $$ = emit_index($1, OP_RINDEX, $4); }
    | primary '[' expression ',' expression ']'         { $$ = emit_map_index($1, $3, $5); }
    | primary '[' expression ".." expression ']'        { $$ = emit_range($1, OP_RANGE, $3, $5); }
    | primary '[' expression ".." '<' expression ']'    { $$ = emit_range($1, OP_NR_RANGE, $3, $6); }
    | primary '[' '<' expression ".." expression ']'    { $$ = emit_range($1, OP_RN_RANGE, $4, $6); }
    | primary '[' '<' expression ".." '<' expression ']'
                                                        { $$ = emit_range($1, OP_RR_RANGE, $4, $7); }
    | primary '[' expression ".." ']'                   { $$ = emit_open_range($1, $3); }
    | primary '[' '<' expression ".." ']'               { $$ = emit_open_range($1, emit_negation($4)); }
    ;

literal
    : NUMBER                                            { $$ = emit_number($1); }
    | FLOAT                                             { $$ = emit_float($1); }
    | STRING                                            { $$ = emit_string($1); }
    | SYMBOL                                            { $$ = emit_symbol($1); }
    | CLOSURE                                           { $$ = emit_closure($1); }
    ;

aggregate
    : '(' '{' array_contents '}' ')'                    { $$ = emit_array($3, 0); }
    | QUOTED_AGGREGATE array_contents '}' ')'           { $$ = emit_array($2, $1); }
    | '(' '[' mapping_contents ']' ')'                  { $$ = emit_mapping($3); }
    ;

array_contents
    : %empty                                            { $$ = empty_aggregate(code_size()); }
    | array_elements
    | array_elements ','
    ;

array_elements
    : expression                                        { $$ = add_array_element(empty_aggregate($1.start), $1); }
    | array_elements ',' expression                     { $$ = add_array_element($1, $3); }
    ;

mapping_contents
    : %empty                                            { $$ = empty_aggregate(code_size()); }
    | mapping_entries
    | mapping_entries ','
    ;

mapping_entries
    : expression ':' mapping_values                     { $$ = add_mapping_entry(empty_aggregate($1.start), $3); }
    | mapping_entries ',' expression ':' mapping_values { $$ = add_mapping_entry($1, $5); }
    ;

mapping_values
    : expression                                        { $$ = 1; }
    | mapping_values ';' expression                     { $$ = $1 + 1; }
    ;

// Calls

call
    : call_head optional_arguments ')'                  { $$ = end_call($1); }
    | call_other_head optional_arguments ')'            { $$ = end_call_other($1); }
    | "catch" '(' <number>{ $$ = emit_forward_branch(OP_CATCH); } comma_expression ')'
                                                        { $$ = end_catch($3); }
    | "sscanf" '(' here expression ',' expression lvalue_arguments ')'
                                                        { $$ = end_scanning_call($3, OP_SSCANF, 2 + $7); }
    | "parse_command" '(' here expression ',' expression ',' expression lvalue_arguments ')'
                                                        { $$ = end_scanning_call($3, OP_PARSE_COMMAND, 3 + $9); }
    ;

call_head
    : function_name '('                                 { $$ = begin_call($1); }
    ;

call_other_head
    : primary "->" function_name '('                    { $$ = begin_call_other($1, $3); }
    ;

function_name
    : name                                              { $$ = {$1, false, {}}; }
    | "::" name                                         { $$ = {$2, true, {}}; }
    | name "::" name                                    { $$ = {$3, true, $1->name}; }
    | STRING "::" name                                  { $$ = {$3, true, $1}; }
    ;

optional_arguments
    : %empty
    | arguments
    ;

arguments
    : expression                                        { add_argument($1); }
    | arguments ',' expression                          { add_argument($3); }
    ;

lvalue_arguments
    : %empty                                            { $$ = 0; }
    | lvalue_arguments ',' assignable                   { $$ = $1 + 1; make_lvalue($3); }
    ;
