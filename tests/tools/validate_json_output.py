#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Validates what tolvex-host really writes as JSON against the schema files in schema/:
# each command's documents, made on a demo store, in every form it gives (own, inherited
# and default values; english and metric; every outcome of criteria set), and documents
# the schema must refuse, so that a schema that accepts anything cannot pass.
#
# Usage: validate_json_output.py HOST-PROGRAM SCHEMA-FOLDER COMMAND
# where COMMAND is criteria-show, criteria-set, store-show or design-value.
# Exit codes: 0 every document as its schema says, 1 one was not, 77 jsonschema missing.

import copy
import json
import os
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("skipped: python3-jsonschema is not installed", file=sys.stderr)
    sys.exit(77)


class Host:
    """tolvex-host on one demo store, in an environment without TOLVEX_ settings."""

    def __init__(self, program, folder):
        self.program = program
        self.store = os.path.join(folder, "demo.db")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("TOLVEX_")}
        self.run(["store", "demo"], expect=0)

    def run(self, args, stdin=None, expect=None):
        done = subprocess.run([self.program, "--store", self.store] + args, input=stdin,
                              capture_output=True, text=True, env=self.env, timeout=120)
        if expect is not None and done.returncode != expect:
            raise AssertionError(f"{args}: exit {done.returncode}, not {expect}: {done.stderr}")
        return done

    def document(self, args, stdin=None, expect=0):
        return json.loads(self.run(args, stdin, expect).stdout)


def criteria_show(host, kind="pressure", name="V-101", units="english"):
    return host.document(["criteria", "show", name, "--kind", kind, "--units", units,
                          "--format", "json"])


def criteria_set(host, document, *more, expect=0):
    args = ["criteria", "set", "V-101", "--kind", "pressure", "--from", "-",
            "--format", "json"] + list(more)
    return host.document(args, json.dumps(document), expect)


def with_range_value(document, index, key, value):
    changed = copy.deepcopy(document)
    changed["ranges"][index][key]["value"] = value
    return changed


def old_store_show_form(document):
    """A store show document as schema 1 gave where a value comes from: one text."""
    old = copy.deepcopy(document)
    old["schema"] = 1
    for attribute in old["attributes"]:
        origin = attribute.pop("origin")
        source = attribute.pop("from", None)
        attribute["source"] = (f"inherited:{source['name']}@{source['scope']}"
                               if source else origin)
    return old


def inherited_without_from(document):
    broken = copy.deepcopy(document)
    for range_ in broken["ranges"]:
        for key in ("lower", "upper", "a", "b"):
            range_[key].pop("from", None)
    return broken


def cases_criteria_show(host):
    """(name, schema file, document, valid?) of criteria show."""
    own_and_inherited = criteria_show(host)
    yield "pressure of V-101, own and inherited", "criteria-show", own_and_inherited, True
    yield "temperature of V-101, metric", "criteria-show", \
        criteria_show(host, "temperature", units="metric"), True
    yield "defaults of P-201", "criteria-show", criteria_show(host, name="P-201"), True
    yield "criteria set reads what criteria show writes", "criteria-set-input", \
        own_and_inherited, True
    yield "inherited values without from", "criteria-show", \
        inherited_without_from(own_and_inherited), False
    yield "four ranges", "criteria-show", \
        dict(own_and_inherited, ranges=own_and_inherited["ranges"][:4]), False


def cases_criteria_set(host):
    shown = criteria_show(host)
    yield "valid (--check)", "criteria-set-result", criteria_set(host, shown, "--check"), True
    yield "unchanged", "criteria-set-result", criteria_set(host, shown), True
    warned = copy.deepcopy(shown)
    for key in ("a", "b"):
        warned["ranges"][1][key]["value"] = None
    result = criteria_set(host, warned)
    if not result["warnings"]:
        raise AssertionError(f"blank A and B gave no warning: {result}")
    yield "stored, with warnings", "criteria-set-result", result, True
    refused = with_range_value(criteria_show(host), 1, "lower", None)
    yield "refused", "criteria-set-result", criteria_set(host, refused, expect=1), True
    short_form = {"schema": 1, "ranges": [{"lower": 0, "upper": 75, "a": -100, "b": 80},
                                          {"lower": 75, "upper": 150, "a": 8, "b": None},
                                          {"lower": 150, "upper": 250, "a": 10, "b": 0},
                                          {"lower": 250, "upper": 400, "a": 5, "b": 12.5},
                                          {"lower": 400, "upper": None, "a": 5, "b": 12.5}]}
    criteria_set(host, short_form, "--check")
    yield "a short document criteria set reads", "criteria-set-input", short_form, True
    yield "a document without schema", "criteria-set-input", \
        {"ranges": short_form["ranges"]}, False


def cases_store_show(host):
    vessel = host.document(["store", "show", "V-101", "--format", "json"])
    if not any(a["origin"] == "inherited" for a in vessel["attributes"]):
        raise AssertionError("V-101 shows no inherited attribute")
    yield "V-101, own and inherited", "store-show", vessel, True
    yield "Plant in Global", "store-show", \
        host.document(["store", "show", "Plant", "--scope", "Global", "--format", "json"]), True
    yield "the source text of schema 1", "store-show", old_store_show_form(vessel), False


def cases_design_value(host):
    for value in ("10", "120", "600"):
        yield f"pressure at {value}", "design-value", host.document(
            ["design-value", "V-101", "--kind", "pressure", "--value", value, "--format",
             "json"]), True
    document = host.document(["design-value", "V-101", "--kind", "temperature", "--value",
                              "100", "--units", "metric", "--format", "json"])
    yield "temperature, metric", "design-value", document, True
    yield "a range beyond five", "design-value", dict(document, range=6), False


CASES = {"criteria-show": cases_criteria_show, "criteria-set": cases_criteria_set,
         "store-show": cases_store_show, "design-value": cases_design_value}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        print(f"usage: {sys.argv[0]} HOST-PROGRAM SCHEMA-FOLDER {'|'.join(CASES)}",
              file=sys.stderr)
        return 2
    program, schemas, command = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        try:
            return check_documents(CASES[command](Host(program, folder)), schemas)
        except (AssertionError, KeyError, TypeError, json.JSONDecodeError) as failure:
            print(f"FAIL the documents could not be made: {failure!r}", file=sys.stderr)
            return 1


def check_documents(cases, schemas):
    """Checks each (name, schema, document, valid?); gives the exit code."""
    failures = 0
    for name, schema_name, document, valid in cases:
        with open(os.path.join(schemas, schema_name + ".schema.json")) as file:
            schema = json.load(file)
        jsonschema.Draft202012Validator.check_schema(schema)
        validator = jsonschema.Draft202012Validator(schema)
        errors = list(validator.iter_errors(document))
        if valid and errors:
            failures += 1
            print(f"FAIL {name}: {schema_name} refuses it: {errors[0].message} at "
                  f"{list(errors[0].absolute_path)}", file=sys.stderr)
        elif not valid and not errors:
            failures += 1
            print(f"FAIL {name}: {schema_name} accepts it", file=sys.stderr)
        else:
            print(f"ok {name} ({schema_name})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
