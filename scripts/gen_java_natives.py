#!/usr/bin/env python3
"""Keeps the Java and C declarations of the native methods in step with src/jni/natives.tsv.

For every Java class of the table it rewrites the block between the lines
    // <generated natives>
    // </generated natives>
of java/src/<package path>/<Class>.java with one native declaration per row, and writes
src/jni/natives/<class>.h with the matching extern "C" declarations, so that a wrapper defined
with the wrong parameter list fails to compile.

    python3 scripts/gen_java_natives.py           rewrite what differs
    python3 scripts/gen_java_natives.py --check   report what differs, exit 1 if anything does

It also writes src/jni/natives/parameters.h, the names of the parameters that may be a null
argument, from which the binding's refusal of a null names it, and src/jni/natives/registry.h,
every native with its class, name and descriptor, which the library registers with the virtual
machine when it loads (so that no first call of a native has to be looked up, which takes the
Java heap).

It also checks the table itself: every JNI name must be the mangled name of its class, method
and descriptor, and a method that is overloaded in Java must be exported under long names only
(the virtual machine binds a short name to every overload).
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "src", "jni", "natives.tsv")
DOCS = os.path.join(ROOT, "src", "jni", "native_docs.tsv")
JAVA_SRC = os.path.join(ROOT, "java", "src")
HEADER_DIR = os.path.join(ROOT, "src", "jni", "natives")
BEGIN = "// <generated natives>"
END = "// </generated natives>"

JAVA_PRIMITIVES = {"I": "int", "J": "long", "D": "double", "F": "float", "Z": "boolean",
                   "C": "char", "B": "byte", "S": "short", "V": "void"}
C_PRIMITIVES = {"I": "jint", "J": "jlong", "D": "jdouble", "F": "jfloat", "Z": "jboolean",
                "C": "jchar", "B": "jbyte", "S": "jshort", "V": "void"}
C_ARRAYS = {"I": "jintArray", "J": "jlongArray", "D": "jdoubleArray", "F": "jfloatArray",
            "Z": "jbooleanArray", "C": "jcharArray", "B": "jbyteArray", "S": "jshortArray"}
JAVA_KEYWORDS = {"abstract", "boolean", "byte", "char", "class", "default", "double", "final",
                 "float", "int", "long", "native", "new", "null", "package", "short", "static",
                 "this", "var", "void"}


class Row:
    def __init__(self, line_no, fields):
        (self.jni_name, self.java_class, self.method, self.descriptor, static, self.op,
         params) = fields
        self.line_no = line_no
        if static not in ("yes", "no"):
            fail(line_no, "static must be yes or no, not %r" % static)
        self.static = static == "yes"
        m = re.fullmatch(r"\(([^)]*)\)(.+)", self.descriptor)
        if not m:
            fail(line_no, "bad descriptor %r" % self.descriptor)
        self.param_types = split_types(m.group(1), line_no)
        result = split_types(m.group(2), line_no)
        if len(result) != 1:
            fail(line_no, "bad result type in %r" % self.descriptor)
        self.result_type = result[0]
        self.param_names = params.split(",") if params else []
        if len(self.param_names) != len(self.param_types):
            fail(line_no, "%d parameter names for %d parameters"
                 % (len(self.param_names), len(self.param_types)))
        for name in self.param_names:
            if not re.fullmatch(r"[a-z][A-Za-z0-9]*", name) or name in JAVA_KEYWORDS \
                    or name in ("env", "self", "cls"):
                fail(line_no, "bad parameter name %r" % name)
        if len(set(self.param_names)) != len(self.param_names):
            fail(line_no, "repeated parameter name")


def fail(line_no, message):
    sys.exit("%s:%d: %s" % (TABLE, line_no, message))


def split_types(text, line_no):
    types, i = [], 0
    while i < len(text):
        j = i
        while j < len(text) and text[j] == "[":
            j += 1
        if j >= len(text):
            fail(line_no, "bad type list %r" % text)
        if text[j] == "L":
            j = text.find(";", j)
            if j < 0:
                fail(line_no, "bad type list %r" % text)
        elif text[j] not in JAVA_PRIMITIVES:
            fail(line_no, "bad type list %r" % text)
        types.append(text[i:j + 1])
        i = j + 1
    return types


def read_table():
    rows = []
    with open(TABLE, encoding="ascii") as f:
        header_seen = False
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if not header_seen:
                header_seen = True
                continue
            if len(fields) != 7:
                fail(n, "expected 7 tab-separated fields, got %d" % len(fields))
            rows.append(Row(n, fields))
    return rows


def mangle(text):
    out = []
    for ch in text:
        if ch == "/" or ch == ".":
            out.append("_")
        elif ch == "_":
            out.append("_1")
        elif ch == ";":
            out.append("_2")
        elif ch == "[":
            out.append("_3")
        elif ch.isascii() and ch.isalnum():
            out.append(ch)
        else:
            out.append("_0%04x" % ord(ch))
    return "".join(out)


def check_names(rows):
    names, methods = {}, {}
    for r in rows:
        if r.jni_name in names:
            fail(r.line_no, "%s repeats line %d" % (r.jni_name, names[r.jni_name]))
        names[r.jni_name] = r.line_no
        short = "Java_" + mangle(r.java_class) + "_" + mangle(r.method)
        long_ = short + "__" + mangle("".join(r.param_types))
        if r.jni_name not in (short, long_):
            fail(r.line_no, "%s is neither %s nor %s" % (r.jni_name, short, long_))
        r.is_long = r.jni_name == long_ and short != long_
        methods.setdefault((r.java_class, r.method), []).append(r)
    for group in methods.values():
        if len(group) > 1:
            for r in group:
                if not r.is_long:
                    fail(r.line_no, "overloaded method %s exported under its short name" % r.method)


def java_type(t, package):
    dims = len(t) - len(t.lstrip("["))
    base = t[dims:]
    if base in JAVA_PRIMITIVES:
        name = JAVA_PRIMITIVES[base]
    else:
        qualified = base[1:-1].replace("/", ".")
        pkg, _, simple = qualified.rpartition(".")
        name = simple if pkg in (package, "java.lang") else qualified
    return name + "[]" * dims


def c_type(t):
    if t.startswith("["):
        return C_ARRAYS.get(t[1:], "jobjectArray")
    if t in C_PRIMITIVES:
        return C_PRIMITIVES[t]
    if t == "Ljava/lang/String;":
        return "jstring"
    if t == "Ljava/lang/Class;":
        return "jclass"
    return "jobject"


def access_of(r):
    if r.method == "createNative":
        return "private"
    if r.method == "deleteNative":
        return "protected"
    return "public"


# The HTML a comment may use to give its text a form: paragraphs, lists, short headings and bold
# lead-ins. Only these exact tags pass through; any other "<" is text.
FORM_TAGS = re.compile(r"&lt;(/?(?:p|ul|li|h4|b|dl|dt|dd))&gt;")


def html(text):
    """Escapes text for a javadoc comment; {@...} tags, links (<a href="...">text</a>) and the tags
    of FORM_TAGS pass through."""
    escaped = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    escaped = FORM_TAGS.sub(r"<\1>", escaped)
    return re.sub(r'&lt;a href="([^"]*)"&gt;(.*?)&lt;/a&gt;', r'<a href="\1">\2</a>', escaped)


def read_docs():
    """The comments of the natives: per method (class, method), per parameter (name, type), and the
    refusals of each method in the order its comment lists them."""
    methods, params, refusals = {}, {}, {}
    with open(DOCS, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            kind = fields[0]
            if kind == "param" and len(fields) == 4:
                params[(fields[1], fields[2])] = fields[3]
            elif kind == "method" and len(fields) in (4, 5, 6):
                fields += [""] * (6 - len(fields))
                key = (fields[1], fields[2])
                if key in methods:
                    sys.exit("%s:%d: %s.%s is documented twice" % (DOCS, n, key[0], key[1]))
                overrides = {}
                for item in filter(None, fields[5].split(";")):
                    name, _, text = item.partition("=")
                    overrides[name.strip()] = text.strip()
                methods[key] = (fields[3], fields[4], overrides)
            elif kind == "throws" and len(fields) == 4:
                refusals.setdefault((fields[1], fields[2]), []).append((n, parse_refusal(n, fields[3])))
            else:
                sys.exit("%s:%d: expected 'param name type text', 'method class name summary [returns] [overrides]'"
                         " or 'throws class name refusal'" % (DOCS, n))
    for key, lines in refusals.items():
        if key not in methods:
            sys.exit("%s:%d: refusals of %s.%s, which has no method line" % (DOCS, lines[0][0], key[0], key[1]))
    return methods, params, refusals


# The argument checks a refusal line names as @<parameter>, by parameter name.
CHECKS = {"node": "node", "nodeId": "node", "parent": "node", "child": "node", "outcome": "outcome",
          "outcomeId": "outcome", "slice": "slice", "id": "identifier", "identifier": "identifier",
          "submodel": "submodel"}
# A reference parameter whose text mentions null accepts it; every other one refuses it.
NULL_ALLOWED = re.compile(r"\bnull\b")
# Java classes whose objects hold a native peer: such an argument is refused when closed.
WRAPPERS = {"Ltarsk/Network;", "Ltarsk/InstanceCounts;", "Ltarsk/learning/DataSet;",
            "Ltarsk/learning/BkKnowledge;", "Ltarsk/learning/EM;"}
# Objects that work on a network: their natives need that network open too.
ATTACHED = {"tarsk.DiagNetwork", "tarsk.ValueOfInfo", "tarsk.learning.Validator"}


def parse_refusal(line_no, text):
    """A refusal, with the condition of a leading "{name}" or "{name Type}": it then belongs only to
    the overloads that have a parameter of that name (and Java type). Its kind: ('check', parameter) for @parameter; ('code', code, operation or None, text) for
    '-N: text' and '-N Operation: text'; ('never', operation, reason) for 'never Operation: reason',
    an operation the checks before it leave nothing to refuse; ('text', text) for any other refusal."""
    m = re.fullmatch(r"\{(\w+)(?: ([\w.\[\]]+))?\} (.+)", text)
    if m:
        return ("only", m.group(1), m.group(2), parse_refusal(line_no, m.group(3)))
    m = re.fullmatch(r"@(\w+)", text)
    if m:
        if m.group(1) not in CHECKS:
            sys.exit("%s:%d: no check is named @%s" % (DOCS, line_no, m.group(1)))
        return ("check", m.group(1))
    m = re.fullmatch(r"never (\w+): (.+)", text)
    if m:
        return ("never", m.group(1), m.group(2))
    m = re.fullmatch(r"(-\d+)(?: (\w+))?: (.+)", text)
    if m:
        return ("code", int(m.group(1)), m.group(2), m.group(3))
    if re.match(r"-\d", text):
        sys.exit("%s:%d: a code refusal reads '-N: text' or '-N Operation: text'" % (DOCS, line_no))
    return ("text", text)


def check_text(kind, name, t):
    """The refusal of an argument check, worded for the argument's Java type (a null reference is
    refused by the same check)."""
    if kind == "node" and t == "I":
        return 'when %s is no node\'s handle ("Invalid node handle: 7")' % name
    if kind == "node":
        return 'when %s is null or no node\'s identifier ("Invalid node identifier: \'X\'")' % name
    if kind == "outcome" and t == "I":
        return ('when %s is not one of the node\'s outcome indices ("Invalid outcome index 2 for node \'X\', '
                'valid indices are 0..1")' % name)
    if kind == "outcome":
        return ('when %s is null or none of the node\'s outcome identifiers ("Invalid outcome identifier \'o\' '
                'for node \'X\'")' % name)
    if kind == "slice":
        return ('when %s is negative or not below the slice count ("Slice cannot be negative", '
                '"Slice index must be less than slice count, which is set to 10")' % name)
    if kind == "identifier":
        return ('when %s is null or not an identifier ("Identifier \'2x\' is invalid - it should start with a '
                'letter and contain only letters, digits and underscores"; for a character beyond ASCII that is no '
                'letter the message names it: "...; U+00A0, a space or separator, is no letter")' % name)
    if kind == "submodel" and t == "I":
        return 'when %s is no submodel\'s handle ("Invalid submodel handle: 32769")' % name
    return 'when %s is null or no submodel\'s identifier ("Invalid submodel id: \'X\'")' % name


# Quoted refusals of a variable or submodel given by index or handle, and by identifier: a method
# whose overloads take it either way must say which overloads each one belongs to.
INDEX_FORM = re.compile(r"Invalid (?:variable|submodel) (?:index|handle)|Negative variable index")
ID_FORM = re.compile(r"Invalid (?:variable|submodel) id\b|does not exist in the dataset|"
                     r"no variable has (?:the|an) identifier")


def check_overload_refusals(rows, docs):
    """Refusal lines that one line serves to every overload, but that only the overloads taking an
    index (or only those taking an identifier) can raise: each must be conditioned with
    {parameter} or {parameter Type}."""
    _, _, refusals = docs
    overloads = {}
    for r in rows:
        overloads.setdefault((r.java_class.rpartition(".")[2], r.method), []).append(r)
    problems = []
    for key, rs in sorted(overloads.items()):
        forms = [[("S" if t == "Ljava/lang/String;" else "I" if t == "I" else "o") for t in r.param_types]
                 for r in rs]
        switches = any(len(a) == len(b) and any({x, y} == {"S", "I"} for x, y in zip(a, b))
                       for a in forms for b in forms)
        if not switches:
            continue
        for line_no, refusal in refusals.get(key, []):
            if refusal[0] in ("only", "check", "never"):
                continue
            if INDEX_FORM.search(refusal[-1]) or ID_FORM.search(refusal[-1]):
                problems.append("%s:%d: %s.%s takes an index or an identifier: say which overloads this refusal "
                                "belongs to ({parameter} or {parameter Type})" % (DOCS, line_no, key[0], key[1]))
    return problems


def ops_of(r):
    """The engine operations a native names in its errors."""
    return [op for op in r.op.split(";") if op]


def param_kind(t):
    if t == "I":
        return "int"
    if t == "Ljava/lang/String;":
        return "String"
    return "*"


# Texts longer than this are said once, on the first overload of a method; the others link to it.
LONG_TEXT = 200


def link_to(r, package):
    return "{@link #%s(%s)}" % (r.method, ", ".join(java_type(t, package) for t in r.param_types))


def first_sentence(text):
    m = re.match(r"(.+?[.])(?:\s|$)", text)
    return m.group(1) if m and len(m.group(1)) <= LONG_TEXT else None


# Where a condition's opening may end: an aside, a colon or semicolon, a clause
# of its own, the end of a sentence.
# A list or paragraph that begins ends it too, so that no tag is left open.
CLAUSE_END = re.compile(r"\s\(|:\s|;\s|, (?:which|where|so|as)\b|[.](?:\s|$)|:?\s*\\n|:?\s*<(?:p|ul|dl|h4)>")


def short_condition(text):
    """The opening of a refusal's condition, for an overload that links to the whole of it: up to
    its first clause or sentence boundary, however long that opening is; the whole text where it
    has none."""
    m = CLAUSE_END.search(text)
    return text[:m.start()].rstrip(" ,") if m else text


def refusal_lines(r, package, docs):
    """The refusal lines of the method that hold for this overload: (line number, refusal)."""
    _, _, refusals = docs
    simple = r.java_class.rpartition(".")[2]
    types = dict(zip(r.param_names, r.param_types))
    kept = []
    for line_no, refusal in refusals.get((simple, r.method), []):
        if refusal[0] == "only":
            _, name, type_name, refusal = refusal
            if name not in types or (type_name and java_type(types[name], package) != type_name):
                continue
        kept.append((line_no, refusal))
    return kept


def javadoc(r, package, docs, primary=None):
    """The comment of one native: summary, parameters, result and each refusal it raises. An
    overload after the method's first (primary) says its long texts by a link to that one, so
    that each rule is written once."""
    methods, params, refusals = docs
    simple = r.java_class.rpartition(".")[2]
    entry = methods.get((simple, r.method))
    if entry is None:
        missing_docs.append("%s.%s" % (simple, r.method))
        return []
    summary, returns, overrides = entry
    shared = set(line_no for line_no, _ in refusal_lines(primary, package, docs)) if primary else set()
    if primary and len(summary) > LONG_TEXT:
        opening = first_sentence(summary.split("\\n")[0])
        summary = ((opening + " " if opening else "") + "The same as " + link_to(primary, package)
                   + ", whose description holds for this overload too.")
    out = ["    /**"] + ["     * " + html(part).strip() for part in summary.split("\\n")]
    if r.param_names or r.result_type != "V":
        out.append("     *")
    texts = {}
    for t, name in zip(r.param_types, r.param_names):
        text = overrides.get(name) or params.get((name, param_kind(t))) or params.get((name, "*"))
        if not text:
            missing_docs.append("parameter %s of %s.%s" % (name, simple, r.method))
            text = name
        texts[name] = text
        out.append("     * @param %s %s" % (name, html(text)))
    if r.result_type != "V":
        if not returns:
            missing_docs.append("result of %s.%s" % (simple, r.method))
        out.append("     * @return " + html(returns or "the result"))
    exception = "TARSKException" if package == "tarsk" else "tarsk.TARSKException"
    lines = refusals.get((simple, r.method), [])
    types = dict(zip(r.param_names, r.param_types))
    checked = {refusal[1] for _, refusal in lines if refusal[0] == "check"}
    # What every native refuses: its own object closed, and null (or closed) object arguments.
    first = []
    if not r.static:
        first.append("this object or its network was closed" if r.java_class in ATTACHED
                     else "this object was closed")
    for name in r.param_names:
        t = types[name]
        if t[0] in "L[" and name not in checked and not NULL_ALLOWED.search(texts[name]):
            first.append("%s is null%s" % (name, " or closed" if t in WRAPPERS else ""))
    throws = []
    if first:
        throws.append("when " + ", ".join(first[:-1]) + (" or " if len(first) > 1 else "") + first[-1])
    ops = ops_of(r)
    documented = set()
    for line_no, refusal in refusal_lines(r, package, docs):
        if refusal[0] in ("code", "text") and line_no in shared and len(refusal[-1]) > LONG_TEXT:
            refusal = refusal[:-1] + (short_condition(refusal[-1]) + ", as " + link_to(primary, package)
                                      + " details",)
        if refusal[0] == "check":
            if refusal[1] in types:
                throws.append(check_text(CHECKS[refusal[1]], refusal[1], types[refusal[1]]))
        elif refusal[0] == "never":
            if refusal[1] not in ops:
                sys.exit("%s:%d: %s raises no %s (natives.tsv gives %s)"
                         % (DOCS, line_no, r.jni_name, refusal[1], ", ".join(ops) or "none"))
            documented.add(refusal[1])
        elif refusal[0] == "code":
            _, code, op, text = refusal
            if op is None and len(ops) != 1:
                sys.exit("%s:%d: name the operation of code %d: %s raises %s"
                         % (DOCS, line_no, code, r.jni_name, ", ".join(ops) or "none"))
            op = op or ops[0]
            if op not in ops:
                sys.exit("%s:%d: %s raises no %s (natives.tsv gives %s)"
                         % (DOCS, line_no, r.jni_name, op, ", ".join(ops) or "none"))
            documented.add(op)
            throws.append('with code %d ("TARSK error %d in function %s") when %s' % (code, code, op, text))
        else:
            throws.append("when " + refusal[1])
    for op in ops:
        if op not in documented and "the codes of %s in %s.%s" % (op, simple, r.method) not in missing_docs:
            missing_docs.append("the codes of %s in %s.%s" % (op, simple, r.method))
    for t in throws:
        # A refusal of several cases gives them as a list, one line of the comment each.
        parts = t.split("\\n")
        out.append("     * @throws %s %s" % (exception, html(parts[0]).strip()))
        out += ["     * " + html(part).strip() for part in parts[1:]]
    out.append("     */")
    return out


missing_docs = []


# The classes of the table: their objects own engine objects and are locked by their natives.
wrapper_classes = set()


def locks_in_native(r):
    """True for an instance native that works on another engine object besides its own (a
    parameter of a class of the table, or any Object): it enters the monitors of all of them,
    its own included, in the binding's fixed lock order (src/jni/glue/monitor_scope.h), so Java
    must not enter its own first."""
    if r.static:
        return False
    for t in r.param_types:
        if t == "Ljava/lang/Object;" or (t.startswith("L") and t[1:-1].replace("/", ".") in wrapper_classes):
            return True
    return False


def java_block(rows, package, docs):
    lines = []
    primaries = {}
    for r in rows:
        params = ", ".join("%s %s" % (java_type(t, package), n)
                           for t, n in zip(r.param_types, r.param_names))
        # Instance methods lock their object: the engine serves one thread at a time per peer.
        # Those that also work on another object lock all of them in native code.
        locking = "" if locks_in_native(r) else " synchronized"
        mods = access_of(r) + (" static" if r.static else locking) + " native"
        if access_of(r) != "private":
            lines += javadoc(r, package, docs, primaries.get(r.method))
            primaries.setdefault(r.method, r)
        lines.append("    %s %s %s(%s);" % (mods, java_type(r.result_type, package), r.method, params))
    return lines


def header_name(java_class):
    parts = java_class.split(".")[1:]
    snake = [re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", p).lower() for p in parts]
    return "_".join(snake) + ".h"


def header_text(java_class, rows):
    guard = "TARSK_JNI_NATIVES_" + header_name(java_class)[:-2].upper() + "_H"
    out = ["// Generated by scripts/gen_java_natives.py from src/jni/natives.tsv; do not edit.",
           "// The native methods of %s, declared so that a definition with another" % java_class,
           "// parameter list does not compile.",
           "#ifndef " + guard, "#define " + guard, "", "#include <jni.h>", "",
           "// A definition whose parameters differ from its declaration here would be a",
           "// new C++ overload, exported under no JNI name; this makes it an error instead",
           "// (helpers of the including file belong in an anonymous namespace).",
           '#pragma GCC diagnostic error "-Wmissing-declarations"', "", 'extern "C" {', ""]
    for r in rows:
        params = ["JNIEnv* env", ("jclass cls" if r.static else "jobject self")]
        params += ["%s %s" % (c_type(t), n) for t, n in zip(r.param_types, r.param_names)]
        if locks_in_native(r):
            out.append("// Not synchronized in Java: the definition holds the monitors of self and its")
            out.append("// object arguments through HoldMonitors (jni/glue/monitor_scope.h).")
        out.append("JNIEXPORT %s JNICALL %s(%s);" % (c_type(r.result_type), r.jni_name, ", ".join(params)))
    out += ["", '}  // extern "C"', "", "#endif", ""]
    return "\n".join(out)


# String parameters whose null the node and outcome checks refuse in words of their own ("Invalid
# node identifier: null"): a null Java string is never one of these.
RESOLVED_FIRST = {"node", "nodeId", "outcome", "outcomeId"}
PARAMETERS_HEADER = "parameters.h"


def null_kind(t, name):
    """Which null check a parameter meets: 'string', 'array', 'object' or None."""
    if t == "Ljava/lang/String;":
        return None if name in RESOLVED_FIRST else "string"
    if t.startswith("["):
        return "array"
    if t.startswith("L"):
        return "object"
    return None


def parameter_text(r, name, t, docs):
    """The javadoc text of a parameter of a native (empty when it has none)."""
    methods, params, _ = docs
    entry = methods.get((r.java_class.rpartition(".")[2], r.method))
    overrides = entry[2] if entry else {}
    return overrides.get(name) or params.get((name, param_kind(t))) or params.get((name, "*")) or ""


def parameters_text(rows, docs):
    """The table from which the binding names a null argument: for every Java method (all its
    overloads together), its String, array and object parameters, and those whose comment allows
    null (never the null refused)."""
    methods = {}
    for r in rows:
        entry = methods.setdefault((r.java_class, r.method),
                                   {"string": [], "array": [], "object": [], "nullable": []})
        for t, name in zip(r.param_types, r.param_names):
            kind = null_kind(t, name)
            if kind and name not in entry[kind]:
                entry[kind].append(name)
            if kind and NULL_ALLOWED.search(parameter_text(r, name, t, docs)) and name not in entry["nullable"]:
                entry["nullable"].append(name)
    out = ["// Generated by scripts/gen_java_natives.py from src/jni/natives.tsv; do not edit.",
           "// For every Java method with native overloads: the names of its String, array and object",
           "// parameters (not the node and outcome identifiers, which are checked in words of their",
           "// own), and of those that may be null, comma-separated, so that the refusal of a null",
           "// argument, or of a null inside one, names it.",
           "#ifndef TARSK_JNI_NATIVES_PARAMETERS_H", "#define TARSK_JNI_NATIVES_PARAMETERS_H", "",
           "struct TarskNativeParameters {", "  const char* javaClass;", "  const char* method;",
           "  const char* strings;", "  const char* arrays;", "  const char* objects;", "  const char* nullable;",
           "};", "",
           "inline constexpr TarskNativeParameters kTarskNativeParameters[] = {"]
    for (java_class, method), entry in sorted(methods.items()):
        if not (entry["string"] or entry["array"] or entry["object"]):
            continue
        out.append('    {"%s", "%s", "%s", "%s", "%s", "%s"},'
                   % (java_class, method, ",".join(entry["string"]), ",".join(entry["array"]),
                      ",".join(entry["object"]), ",".join(entry["nullable"])))
    out += ["};", "", "#endif", ""]
    return "\n".join(out)


REGISTRY_HEADER = "registry.h"


def registry_text(by_class):
    """Every native but those of tarsk.Wrapper (whose one native registers the others), one array
    of JNINativeMethod per class and the list of the classes."""
    classes = [c for c in sorted(by_class) if c != "tarsk.Wrapper"]
    out = ["// Generated by scripts/gen_java_natives.py from src/jni/natives.tsv; do not edit.",
           "// Every native method but tarsk.Wrapper's, by class: its name, descriptor and function,",
           "// for RegisterNatives when the library loads.",
           "#ifndef TARSK_JNI_NATIVES_REGISTRY_H", "#define TARSK_JNI_NATIVES_REGISTRY_H", "",
           "#include <jni.h>", "", "#include <iterator>", ""]
    out += ['#include "jni/natives/%s"' % header_name(c) for c in classes]
    out += ["", "struct TarskNativeClass {", "  const char* jniClass;", "  const JNINativeMethod* methods;",
            "  int count;", "};", ""]
    names = {}
    for c in classes:
        name = "kTarskNatives" + "".join(p[:1].upper() + p[1:] for p in c.split(".")[1:])
        names[c] = name
        out.append("inline const JNINativeMethod %s[] = {" % name)
        for r in by_class[c]:
            out.append('    {const_cast<char*>("%s"), const_cast<char*>("%s"), reinterpret_cast<void*>(&%s)},'
                       % (r.method, r.descriptor, r.jni_name))
        out += ["};", ""]
    out.append("inline const TarskNativeClass kTarskNativeClasses[] = {")
    for c in classes:
        out.append('    {"%s", %s, static_cast<int>(std::size(%s))},' % (c.replace(".", "/"), names[c], names[c]))
    out += ["};", "", "#endif", ""]
    return "\n".join(out)


def java_path(java_class):
    return os.path.join(JAVA_SRC, *java_class.split(".")) + ".java"


def java_text(path, java_class, rows, docs):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    try:
        begin = next(i for i, l in enumerate(lines) if l.strip() == BEGIN)
        end = next(i for i, l in enumerate(lines) if l.strip() == END)
    except StopIteration:
        sys.exit("%s: missing the lines %r and %r" % (path, BEGIN, END))
    if end < begin:
        sys.exit("%s: %r comes before %r" % (path, END, BEGIN))
    package = java_class.rpartition(".")[0]
    return "\n".join(lines[:begin + 1] + java_block(rows, package, docs) + lines[end:])


def main():
    check = "--check" in sys.argv[1:]
    rows = read_table()
    check_names(rows)
    docs = read_docs()
    problems = check_overload_refusals(rows, docs)
    if problems:
        sys.exit("\n".join(problems))
    by_class = {}
    for r in rows:
        by_class.setdefault(r.java_class, []).append(r)
    wrapper_classes.update(by_class)
    wanted = {}
    for java_class, class_rows in by_class.items():
        path = java_path(java_class)
        if not os.path.exists(path):
            sys.exit("%s: no Java source for %s" % (path, java_class))
        wanted[path] = java_text(path, java_class, class_rows, docs)
        wanted[os.path.join(HEADER_DIR, header_name(java_class))] = header_text(java_class, class_rows)
    wanted[os.path.join(HEADER_DIR, PARAMETERS_HEADER)] = parameters_text(rows, docs)
    wanted[os.path.join(HEADER_DIR, REGISTRY_HEADER)] = registry_text(by_class)
    stale = []
    for path, text in sorted(wanted.items()):
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(os.path.relpath(path, ROOT))
            if not check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    extra = [os.path.join(HEADER_DIR, n) for n in sorted(os.listdir(HEADER_DIR))
             if os.path.join(HEADER_DIR, n) not in wanted] if os.path.isdir(HEADER_DIR) else []
    for path in extra:
        stale.append(os.path.relpath(path, ROOT) + " (no class of the table)")
        if not check:
            os.remove(path)
    if missing_docs:
        for m in missing_docs:
            print("undocumented: " + m)
        print("%d natives or parameters have no comment in %s" % (len(missing_docs), os.path.relpath(DOCS, ROOT)))
        return 1
    if check:
        for s in stale:
            print("out of date: " + s)
        if stale:
            print("run: python3 scripts/gen_java_natives.py")
            return 1
        print("%d natives of %d classes are declared as the table says" % (len(rows), len(by_class)))
        return 0
    for s in stale:
        print("wrote " + s)
    return 0


if __name__ == "__main__":
    sys.exit(main())
