// For the tests that make up source text.

string repeated(string text, int count) {
    string result;
    for (result = ""; count; count >>= 1) {
        if (count & 1)
            result += text;
        if (count > 1)
            text += text;
    }
    return result;
}

// What `expression` comes to in a file that begins with `prelude`.
mixed value_after(string prelude, string expression) {
    return load_source(prelude + "value() { return " + expression + "; }\n")->value();
}

// Each case is a source and a part of what the compiler has to say about it.
void expect_compile_errors(mixed *cases) {
    int i;
    for (i = 0; i < sizeof(cases); i += 2)
        expect_text(compile_errors(cases[i]), cases[i + 1]);
}
