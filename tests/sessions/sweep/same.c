// What the text "same" names among the awkward values: a file, an object, an inherited program and a function.

mixed held = ({ 1, "two" });

mixed same(mixed value) { return value; }
int id(mixed text) { return text == "same"; }
