#!/usr/bin/env python3
"""Runs the checker with --format=sarif on the site of a check case and has Microsoft's SARIF
validator judge the log: no error and no warning may be left but those listed below, which the
checker cannot avoid.

Needs npx (Node.js) and the network the first time: `npx --yes @microsoft/sarif-multitool`
installs the validator. The validator exits 0 even when it warns, and passes over a file whose
name does not end in .sarif, so its own log of results is read instead of its exit status.

usage: tools/validate_sarif.py CHECKER CASE_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

# SARIF2005: the tool has no informationUri, as the project has no web page to name.
UNAVOIDABLE = {"SARIF2005"}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    checker, case_dir = (os.path.abspath(argument) for argument in sys.argv[1:])
    with open(os.path.join(case_dir, "args"), encoding="utf-8") as f:
        arguments = f.read().splitlines()
    if "--format=sarif" not in arguments:
        sys.exit("%s does not ask for --format=sarif" % case_dir)
    with tempfile.TemporaryDirectory(prefix="vuq-sarif-") as scratch:
        site = os.path.join(scratch, "site")
        shutil.copytree(os.path.join(case_dir, "in"), site, symlinks=True)
        for folder, _, names in os.walk(site):
            if ".keep" in names:
                os.remove(os.path.join(folder, ".keep"))
        log = os.path.join(scratch, "findings.sarif")
        with open(log, "wb") as out:
            result = subprocess.run([checker] + arguments, cwd=site, stdout=out,
                                    stdin=subprocess.DEVNULL)
        if result.returncode != 1:
            sys.exit("the checker exited with %d, not 1 (findings)" % result.returncode)
        judged = os.path.join(scratch, "validation.sarif")
        subprocess.run(["npx", "--yes", "@microsoft/sarif-multitool", "validate", "--output",
                        judged, log], check=True, stdin=subprocess.DEVNULL)
        with open(judged, encoding="utf-8") as f:
            validation = json.load(f)
    results = [r for run in validation["runs"] for r in run.get("results", [])]
    rules = {r["ruleId"] for r in results}
    if not UNAVOIDABLE <= rules:
        sys.exit("the validator did not judge the log (no %s)" % ", ".join(sorted(UNAVOIDABLE)))
    left = [r for r in results if r.get("level", "warning") in ("error", "warning") and
            r["ruleId"] not in UNAVOIDABLE]
    for r in left:
        print("%s %s: %s" % (r.get("level", "warning"), r["ruleId"],
                             r["message"].get("text", r["message"].get("id", ""))))
    if left:
        sys.exit("the SARIF log has %d findings of the validator" % len(left))
    print("the SARIF log of %s passes the validator" % os.path.basename(case_dir))


if __name__ == "__main__":
    main()
