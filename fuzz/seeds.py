"""Makes each target's first inputs, and its dictionary, out of the tests and the driver's source."""
import ast
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

STRING = r'"(?:[^"\\\n]|\\.)*"'
TEST_FUNCTION = re.compile(r"^void test_\w+\(\) \{\n.*?^\}\n", re.MULTILINE | re.DOTALL)
EFUN_ROW = re.compile(r'^EFUN\(\w+, (\w+), .*"(.*)", \w+\)$', re.MULTILINE)

AROUND_STATEMENTS = """mixed kept;
f(a, b) {
    kept = ({ a, b });
    return kept;
}
run() {
    mixed a, b, c, i;
    a = ({ 2, "f", this_object() });
    b = ([ "f": a, 1: #'kept ]);
    c = lambda(({ 'x }), ({ #'f, 'x, b }));
    kept = c;
    %s
}
"""
SAMPLES = {"int": "1", "float": "0.5", "string": '"f"', "object": "this_object()", "mapping": "b", "closure": "c"}

VXC_WORDS = """
    break case catch continue default do else float for if inherit int mapping mixed nomask object private protected
    public return sscanf parse_command static status string switch varargs virtual void while closure symbol efun::
    ({ }) ([ ]) #' '({ .. [< ..< -> :: ++ -- += -= *= /= %= &= |= ^= <<= >>= << >> && || == != <= >= (& /* */ //
    #define #undef #if #ifdef #ifndef #elif #else #endif #include #pragma defined( __FILE__ __LINE__ strict_types
    2147483647 -2147483648 0x7fffffff 65536 1.5 create() reset() init() heart_beat() catch_tell( this_object()
""".split()


def read(pattern):
    return [path.read_text("latin-1") for path in sorted(ROOT.glob(pattern))]


def strings_in(text):
    """The string literals of VXC or C++, with neighbours joined."""
    for run in re.findall(rf"{STRING}(?:\s*{STRING})*", text):
        try:
            yield ast.literal_eval(f"({run})")
        except (SyntaxError, ValueError):
            pass


def python_strings(pattern):
    nodes = [node for text in read(pattern) for node in ast.walk(ast.parse(text))]
    return [node.value for node in nodes if isinstance(node, ast.Constant) and isinstance(node.value, str)]


def source():
    """Each test function with what its file declares, the code that tests hold in strings, and a call of each efun."""
    seeds = read("example/**/*.c")
    for text in read("tests/vxc/**/*.c"):
        declarations = TEST_FUNCTION.sub("", text)
        seeds += [declarations + function for function in TEST_FUNCTION.findall(text)]
        seeds += [program for program in strings_in(text) if re.search("[;#]", program)]
    for code in python_strings("tests/sessions/*_test.py"):
        if ";" in code:
            seeds.append(code if re.search(r"\) \{", code) else AROUND_STATEMENTS % code)

    efuns = EFUN_ROW.findall(read("src/compiler/instruction_list.def")[0])
    for name, types in efuns:
        arguments = [SAMPLES.get(choices.split("|")[0], "a") for choices in types.split(", ") if choices]
        seeds.append(AROUND_STATEMENTS % f"kept = {name}({', '.join(arguments)});")
    return seeds, VXC_WORDS + [name + "(" for name, _ in efuns]


def save_file():
    texts = [text for test in read("tests/vxc/saving/*.c") for text in strings_in(test)]
    seeds = texts + [f"#0:0\na {text}\n" for text in texts]
    return seeds, ["({", ",})", "([", ",])", "<1>=", "<1>", "<2>", "\na ", "\nb ", "#0:0\n", "e+308", "=1:60000000"]


def patterns():
    """Neighbouring strings in a test's line are likely to be a pattern and its text, one way round or the other."""
    tests = {"f": "text/sprintf.c", "s": "strings/sscanf.c", "r": "text/patterns.c", "p": "*/parse_command.c"}
    seeds = []
    for letter, files in tests.items():
        for line in "".join(read("tests/vxc/" + files)).splitlines():
            fields = [*strings_in(line), *re.findall(r"-?\b\d+(?=,| \})", line)]
            if fields:
                seeds += [letter + "\f".join(order) for order in (fields, fields[1:] + fields[:1])]
    things = ["apple", "apples", "knives", "cutlery", "troll", "bag of gold", "red", "very old", "all", "second", "my"]
    return seeds, things + ["%" + letter for letter in "sdOfiolpw*=#@"] + ["\f{", "\f~", "\f2147483647", "\\<", "\\>"]


def typed_input():
    scripts = python_strings("tests/sessions/ed_*_test.py")
    lines = python_strings("tests/sessions/co*_test.py")
    verbs = re.findall(r'add_action\("\w+", "(\w+)"', read("fuzz/mudlib/fuzz/player.c")[0])
    words = [f"\n{verb}{end}" for verb in verbs for end in " \n"] + ["\n!", "\n.\n", "1,$", "\nstatus tables\n", "\n\x10"]
    telnet = [f"\xff{verb}\x01" for verb in "\xfb\xfc\xfd\xfe"]
    return [f"ed\n{script}\n" for script in scripts] + [line + "\n" for line in lines], words + telnet


def console():
    keys = re.findall(r"key_code \w+ = 0x1(\w\w)", read("src/platform/keyboard.h")[0])
    words = ["\2" + chr(int(key, 16)) for key in keys] + ["\033[", "\033[1;31;44m", "\xff\xfb\x01", "\xff\xfc\x01"]
    return list(strings_in(read("tests/unit/console_test.cpp")[0])), words


MAKERS = {"source": source, "save_file": save_file, "patterns": patterns, "input": typed_input, "console": console}


def write_seeds(target, directory, dictionary):
    seeds, words = MAKERS[target]()
    for number, seed in enumerate(seeds):
        (directory / f"seed-{number}").write_bytes(seed.encode("latin-1", "replace"))
    dictionary.write_text("".join('"' + "".join(f"\\x{ord(c):02x}" for c in word) + '"\n' for word in words))
