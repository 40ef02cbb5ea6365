"""Every efun and operator, read from the driver's own lists, and the VXC source that calls one in every way."""
import re
from dataclasses import dataclass

from game import TESTS, compat_mode

SOURCES = TESTS.parent / "src"
NAMES = "abcde"
LONGEST_CALL = len(NAMES)
WAYS = DIRECTLY, AS_CLOSURE, ON_VARIABLES, ON_CONSTANTS = (
    "directly",
    "as a closure",
    "in a lambda on its variables",
    "in a lambda on constants",
)

# How source text reaches an instruction that has no name there.
EXPRESSIONS = {
    "INC": "a++, 0",
    "DEC": "a--, 0",
    "PRE_INC": "++a",
    "PRE_DEC": "--a",
    "POST_INC": "a[b]++",
    "POST_DEC": "a[b]--",
    "ASSIGN": "a = b",
    "VOID_ASSIGN": "a = b, 0",
    "VOID_ADD_EQ": "a += b, 0",
    "NOT": "!a",
    "COMPLEMENT": "~a",
    "BRANCH_WHEN_ZERO": "a ? b : c",
    "AGGREGATE": "({ a, b })",
    "M_CAGGREGATE": "([ a: b ])",
    "INDEX": "a[b]",
    "RINDEX": "a[<b]",
    "MAP_INDEX": "a[b, c]",
    "RANGE": "a[b..c]",
    "NR_RANGE": "a[b..<c]",
    "RN_RANGE": "a[<b..c]",
    "RR_RANGE": "a[<b..<c]",
    "EXTRACT1": "extract(a)",
    "EXTRACT2": "a[b..]",
    "PREVIOUS_OBJECT0": "previous_object()",
    "SSCANF": "sscanf(a, b, c)",
    "PARSE_COMMAND": "parse_command(a, b, c, d)",
    "UNDEF": "undefined(a)",
    "PUSH_INDEXED_LVALUE": "same(a)[b] = c",
    "PUSH_RINDEXED_LVALUE": "same(a)[<b] = c",
    "PUSH_INDEXED_MAP_LVALUE": "a[b, c] = d",
    "INDEX_LVALUE": "a[b] = c",
    "RINDEX_LVALUE": "a[<b] = c",
    "RANGE_LVALUE": "a[b..c] = d",
    "NR_RANGE_LVALUE": "a[b..<c] = d",
    "RN_RANGE_LVALUE": "a[<b..c] = d",
    "RR_RANGE_LVALUE": "a[<b..<c] = d",
    "EXTRACT_LVALUE": "a[b..] = c",
}

# The protected form of an lvalue is the one that a reference to it uses.
for _name, _expression in list(EXPRESSIONS.items()):
    if _name.endswith("_LVALUE"):
        _protected = _name.replace("PUSH_", "PUSH_PROTECTED_") if "PUSH_" in _name else "PROTECTED_" + _name
        EXPRESSIONS[_protected] = "store(&(%s), %s)" % tuple(_expression.split(" = "))

RESERVED_WORDS = {"BBRANCH_WHEN_ZERO": "while", "BBRANCH_WHEN_NON_ZERO": "do", "BRANCH": "continue"}
RESERVED_WORDS.update(RETURN="return", BREAK="break", SSCANF="sscanf")


@dataclass
class Callee:
    name: str
    counts: range  # of arguments
    closure: str = None  # what follows #'
    expression: str = None  # None for an efun
    types: tuple = ()
    is_efun: bool = False

    def ways(self, count):
        """Only a closure can be given a wrong number of arguments."""
        is_written = (self.is_efun or self.expression) and count in self.counts
        return [way for way in WAYS if (is_written if way == DIRECTLY else self.closure)]


# Where the kinds of row that exist in one mode only say which.
MODE_COLUMNS = {"INLINE": 3, "EFUN": 7}


def rows(*kinds):
    """The fields of those rows of the instruction list."""
    text = (SOURCES / "compiler/instruction_list.def").read_text()
    for kind, row in re.findall(rf"^({'|'.join(kinds)})\((.*)\)$", text, re.MULTILINE):
        fields = [field.strip('"') for field in re.findall(r'"[^"]*"|\w+', row)]
        if kind not in MODE_COLUMNS or fields[MODE_COLUMNS[kind]] != ("native" if compat_mode() else "compat"):
            yield fields


def efuns():
    for _, name, fewest, most, default, _, types, _ in rows("EFUN"):
        first = int(fewest) - (default != "NONE")
        last = LONGEST_CALL if most == "any_count" else int(most)
        yield Callee(name, range(first, last + 1), name, types=types.split(", "), is_efun=True)
    for _, name, _, count, _, types in rows("ALIAS"):
        yield Callee(name, range(int(count), int(count) + 1), name, types=types.split(", "), is_efun=True)


def operators():
    symbols = re.findall(r'\{"(.+)", OP_(\w+)\}', (SOURCES / "lexer/operator_symbols.cpp").read_text())
    spellings = {**{name: spelling for spelling, name in symbols}, **RESERVED_WORDS}
    for name, *_ in rows("INLINE", "WORKER"):
        spelling, expression = spellings.get(name), EXPRESSIONS.get(name)
        if spelling and not expression and re.fullmatch(r"[-+*/%&|^<>=,]+|!=", spelling):
            expression = f"a {spelling} b"
        if expression:
            count = len(set(re.findall(rf"\b[{NAMES}]\b", expression)))
            # The closure of an open range only reads, so it lacks the value to assign.
            fewest = count - (name == "EXTRACT_LVALUE")
            types = ("string|mixed*", "int", "int", "string|mixed*") if "RANGE" in name else ()
            yield Callee(name, range(fewest, count + 1), spelling, expression, types)
        elif spelling:
            yield Callee(name, range(1, 3), spelling)


CALLEES = [*efuns(), *operators()]


def unswept_instructions():
    """Those that work on values, and that no callee reaches."""
    on_values = [row[0] for row in rows("WORKER")] + [row[0] for row in rows("INLINE") if row[2] != "0"]
    return sorted(set(on_values) - {callee.name for callee in CALLEES if callee.expression})


SUBJECT = """
inherit "/same";
object sweeper;
mixed late(mixed last) { return sweeper->spring_trap(last); }
mixed store(mixed target, mixed value) { return target = value; }
undefined(a);
operate(%(all)s) { return %(expression)s; }
%(direct)s
%(closure)s
in_lambda(int references, mixed *values) {
    mixed *symbols, *code;
    int i;
    symbols = ({ 'a, 'b, 'c, 'd, 'e })[0..sizeof(values) - 1];
    for (code = ({ %(function)s }); i < sizeof(values); i++)
        code += ({ references >> i & 1 ? ({ #'&, symbols[i] }) : symbols[i] });
    if (i)
        code[i] = references >> i - 1 & 1 ? code[i] : ({ #'late, code[i] });
    return apply(lambda(symbols, code), values);
}
call(int way, int references, mixed *values) {
    closure made;
    sweeper = previous_object();
    switch (way) {
    case 0: return apply(#'directly, 1 << sizeof(values) | references, values);
    case 1: return apply(#'as_closure, 1 << sizeof(values) | references, values);
    case 2: return in_lambda(references, values);
    }
    made = lambda(({ 'a }), ({ %(function)s }) + values);
    return funcall(made, late(0));
}
"""


def argument_lists(counts):
    """Each with its case label: a bit for each argument that is a reference, below one that gives their number."""
    for count in counts:
        for references in range(1 << count):
            arguments = ["&" * (references >> at & 1) + NAMES[at] for at in range(count)]
            if count and not arguments[-1].startswith("&"):
                arguments[-1] = f"late({arguments[-1]})"
            yield 1 << count | references, arguments


def dispatcher(name, function, leading, counts):
    cases = (
        f"case {label}: {function}({', '.join(leading + arguments)}); break;\n"
        for label, arguments in argument_lists(counts)
    )
    return f"{name}(shape, {', '.join(NAMES)}) {{ switch (shape) {{\n{''.join(cases)}default: }} }}"


def subject_source(callee):
    """A program whose call(way, references, values) calls `callee`."""
    function = f"#'{callee.closure or 'same'} "
    closure_counts = range(min(max(callee.counts) + 1, LONGEST_CALL) + 1)
    return SUBJECT % {
        "all": ", ".join(NAMES),
        "expression": callee.expression or "0",
        "function": function,
        "direct": dispatcher("directly", callee.name if callee.is_efun else "operate", [], callee.counts),
        "closure": dispatcher("as_closure", "funcall", [function], closure_counts),
    }
