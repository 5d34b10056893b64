"""The Python module against the command line: the same options give the same
numbers to the bit.

Run by CTest with PYTHONPATH set to the build's package folder and SOLVA_CLI
the path of solva-cli. The command line's JSON writes every real with 21
significant digits, which read back into numpy's longdouble give the 80-bit
value exactly, so reals are compared as longdouble, bit for bit.
"""

import contextlib
import json
import os
import re
import subprocess

import pytest

np = pytest.importorskip("numpy")
solva = pytest.importorskip("solva")

CLI = os.environ.get("SOLVA_CLI", "")
if not CLI or not os.access(CLI, os.X_OK):
    pytest.skip("SOLVA_CLI does not name the built solva-cli", allow_module_level=True)

ALL_METHODS = ("tikhonov0", "tikhonov1", "tikhonov2", "tsvd", "cgls")


def cli_args(options):
    """The command line's options for the module's keywords."""
    args = []
    for key, value in options.items():
        text = ("1" if value else "0") if isinstance(value, bool) else str(value)
        args += ["--" + key.replace("_", "-"), text]
    return args


def run_cli(tmp_path, options, *extra):
    return subprocess.run([CLI, "--dir", str(tmp_path), *cli_args(options), *extra],
                          capture_output=True, text=True, check=False)


def split_problem(options):
    """The problem's name (or None) and the other keywords, for the functions
    that take the problem as their first argument."""
    rest = dict(options)
    return rest.pop("problem", None), rest


def parse_real(text):
    return np.longdouble(text)


def cli_json(tmp_path, options, *extra):
    """The command line's JSON, reals as longdouble, and its report lines."""
    out = tmp_path / "out.json"
    done = run_cli(tmp_path, options, "--json", str(out), *extra)
    assert done.returncode == 0, done.stderr
    text = out.read_text(encoding="utf-8")
    data = json.loads(text, parse_float=parse_real)

    def reals(x):  # "nan", "inf", "-inf" are written as strings
        if isinstance(x, dict):
            return {k: reals(v) for k, v in x.items()}
        if isinstance(x, list):
            return [reals(v) for v in x]
        if isinstance(x, int) and not isinstance(x, bool):
            return x
        if x in ("nan", "inf", "-inf"):
            return np.longdouble(x)
        return x

    return reals(data), done.stdout.splitlines()


def bits(x):
    """The ten bytes that carry each 80-bit value."""
    a = np.ascontiguousarray(np.asarray(x, dtype=np.longdouble).reshape(-1))
    return a.view(np.uint8).reshape(-1, a.itemsize)[:, :10].tobytes()


def same_real(module_value, cli_value):
    assert isinstance(module_value, np.longdouble)
    assert bits(module_value) == bits(cli_value), (module_value, cli_value)


def same_vector(module_value, cli_value):
    if cli_value is None:
        assert module_value is None
        return
    assert isinstance(module_value, np.ndarray) and module_value.dtype == np.longdouble
    assert module_value.shape == (len(cli_value),)
    assert bits(module_value) == bits(cli_value)


def read_npy_longdouble(path):
    a = np.load(path)
    assert a.dtype == np.longdouble
    return a


RUNS = [
    pytest.param({}, id="defaults"),
    pytest.param({"de": 1e-5, "noise_seed": 1}, id="noise"),
    pytest.param({"problem": "shaw", "n": 24, "z0": 1, "h": np.longdouble(1) / 3 * 1e-12},
                 id="shaw-longdouble-h"),
]


@pytest.mark.parametrize("options", RUNS)
def test_calculate_equals_the_command_line(tmp_path, options):
    result = solva.calculate(**options)
    data, report = cli_json(tmp_path, options, "--export-problem", str(tmp_path / "export"))

    assert data["error"] is None
    for key in ("N", "M", "IERR"):
        assert result[key] == data[key], key
    assert result["problem"] == data.get("problem", "model")
    for key in ("ALFA", "AN2", "AMU", "ALP", "GCOND"):
        same_real(result[key], data[key])
    for key in ("errorZ", "errorZG"):  # in the JSON with noise or a study only
        if key in data:
            if data[key] is None:
                assert result[key] is None
            else:
                same_real(result[key], data[key])
    if "noise" in data:
        for key, value in data["noise"].items():
            if isinstance(value, np.longdouble):
                same_real(result["noise"][key], value)
            else:
                assert result["noise"][key] == value, key
    else:
        assert result["noise"] is None
    for key in ("Z0", "Z", "ZG", "U0", "U", "Unoisy"):
        same_vector(result[key], data.get(key))
    assert result["report"] == report

    # The exported problem's vectors, written by the command line as numpy
    # longdouble files.
    export = tmp_path / "export"
    if result["noise"] is not None:
        assert bits(result["Unoisy"]) == bits(read_npy_longdouble(export / "U.npy"))
    else:
        assert bits(result["U0"]) == bits(read_npy_longdouble(export / "U0.npy"))
    assert bits(result["Z0"]) == bits(read_npy_longdouble(export / "Z0.npy"))

    # Real results, not zeros left in place; doubles only when asked.
    for key in ("Z0", "Z", "U0", "U"):
        assert result[key].dtype == np.longdouble and np.any(result[key] != 0), key
    doubles = solva.as_float64(result)
    assert doubles["Z"].dtype == np.float64
    assert np.array_equal(doubles["Z"], result["Z"].astype(np.float64))


def test_study_of_all_methods_equals_the_command_line(tmp_path):
    options = {"de": 1e-5, "noise_seed": 1, "study_points": 61}
    result = solva.study(methods=ALL_METHODS, **options)
    data, _ = cli_json(tmp_path, options, "--study", str(tmp_path / "study.csv"),
                       "--methods", ",".join(ALL_METHODS))
    study, cli_study = result["study"], data["study"]

    assert study["points"] == cli_study["points"] == 61
    for key in ("from", "to", "tolerance"):
        same_real(study[key], cli_study[key])
    assert list(study["rules"]) == [r["rule"] for r in cli_study["rules"]]
    for cli_rule in cli_study["rules"]:
        rule = study["rules"][cli_rule["rule"]]
        assert rule["status"] == cli_rule["status"]
        for key in ("alfa", "residual", "norm", "error"):
            same_real(rule[key], cli_rule[key])

    registry_rules = [r["key"] for r in solva.rules()]
    assert list(study["methods"]) == [m["method"] for m in cli_study["methods"]] == list(ALL_METHODS)
    for cli_method in cli_study["methods"]:
        method = study["methods"][cli_method["method"]]
        assert method["parameter"] == cli_method["parameter"]
        assert method["points"] == cli_method["points"]
        curve = method["curve"]
        for name, values in curve.items():
            assert values.dtype == np.longdouble and values.shape == (method["points"],), name
        assert np.all(np.diff(curve["parameter"]) > 0)
        assert np.all(curve["residual"] > 0) and np.all(np.isfinite(curve["error"]))
        assert list(method["rules"]) == [r["rule"] for r in cli_method["rules"]] == registry_rules
        for cli_rule in cli_method["rules"]:
            rule = method["rules"][cli_rule["rule"]]
            assert rule["defined"] == cli_rule["defined"], cli_rule["rule"]
            if not rule["defined"]:
                assert set(rule) == {"defined"}
                continue
            assert rule["status"] == cli_rule["status"]
            for key in ("value", "residual", "norm", "error"):
                same_real(rule[key], cli_rule[key])
            z = rule["z"]
            assert z.dtype == np.longdouble and z.shape == (result["N"],) and np.any(z != 0)


# A keyword the module does not know, and inputs the core refuses: the
# module raises with the core's own message, the one the command line prints.
REFUSALS = [
    pytest.param("calculate", {"nosuch": 1}, TypeError, "unexpected keyword argument 'nosuch'",
                 id="unknown-keyword"),
    pytest.param("calculate", {"x_from": 0.5}, TypeError, "'x_from'", id="drawing-option"),
    pytest.param("calculate", {"n": [30]}, TypeError, "n takes a number or a str", id="list-value"),
    pytest.param("calculate", {"z0": 0}, ValueError, "z0 takes the number of an exact solution",
                 id="z0-zero"),
    pytest.param("study", {"methods": "tikhonov1,nosuch"}, ValueError, "'nosuch' is not a method",
                 id="unknown-method"),
    pytest.param("calculate", {"problem": "nosuch"}, ValueError, None, id="unknown-problem"),
    pytest.param("calculate", {"n": "1"}, ValueError, None, id="n-below-2"),
    pytest.param("calculate", {"n": 40, "m": 30}, ValueError, None, id="m-below-n"),
    pytest.param("calculate", {"problem": "shaw", "a": 1}, ValueError, None, id="not-applying"),
    pytest.param("calculate", {"z0": 9}, ValueError, None, id="z0-beyond-count"),
    pytest.param("calculate", {"noise_seed": "x"}, ValueError, None, id="bad-seed"),
    pytest.param("calculate", {"de": 0, "noise_seed": 1}, ValueError, None, id="zero-noise"),
    pytest.param("calculate", {"study_points": 1}, ValueError, None, id="one-study-point"),
]


@contextlib.contextmanager
def in_english():
    """The module's messages in English while it lasts, Russian after."""
    solva.set_language("en")
    try:
        yield
    finally:
        solva.set_language("ru")


@pytest.mark.parametrize("function, options, error, message", REFUSALS)
def test_refusals(tmp_path, function, options, error, message):
    # The module's own words are checked in English; the core's against the
    # command line in the default language.
    with in_english() if message is not None else contextlib.nullcontext():
        with pytest.raises(error) as raised:
            getattr(solva, function)(**options)
    text = str(raised.value)
    if message is not None:
        assert message in text
        return
    # The command line's words: its first line without the program's name.
    # Where the core's message does not name the option, the command line
    # puts "--option: " in front of it.
    done = run_cli(tmp_path, options)
    assert done.returncode != 0
    printed = done.stderr.splitlines()[0]
    assert printed.startswith("solva-cli: ")
    printed = printed[len("solva-cli: "):]
    assert printed == text or (not text.startswith("--") and
                               re.fullmatch(r"--[a-z0-9-]+: " + re.escape(text), printed)), printed


def test_tables_follow_the_registry():
    assert [m["key"] for m in solva.methods()] == list(ALL_METHODS)
    method_keys = set(ALL_METHODS)
    for rule in solva.rules():
        assert rule["methods"] and set(rule["methods"]) <= method_keys, rule["key"]
    names = [p["name"] for p in solva.problems()]
    assert names[0] == "model" and {"shaw", "formula", "data"} <= set(names)
    listed = subprocess.run([CLI, "--list-problems"], capture_output=True, text=True, check=True)
    for name in names:
        assert re.search(r"\b%s\b" % re.escape(name), listed.stdout), name
    defaults = solva.defaults()
    assert defaults["n"] == "30" and defaults["noise_seed"] == "" and defaults["z0"] == 1


# ---- Your own arrays. ----

def blur_problem(dtype, m=24, n=20):
    """A Gaussian blur A (m x n) on midpoints, a smooth exact solution and
    its right-hand side, computed in `dtype` (longdouble: values that need
    all 64 bits)."""
    s = (np.arange(n, dtype=dtype) + dtype(0.5)) / dtype(n)
    x = (np.arange(m, dtype=dtype) + dtype(0.5)) / dtype(m)
    A = np.exp(-(x[:, None] - s[None, :]) ** 2 / dtype(2 * 0.1 ** 2)) / dtype(n)
    z0 = np.sin(dtype(np.pi) * s) + s / dtype(3)
    return A, A @ z0, z0


ARRAY_RUNS = [
    pytest.param(np.float64, True, {}, id="float64"),
    pytest.param(np.longdouble, True, {"de": 1e-6, "noise_seed": 3}, id="longdouble-noise"),
    pytest.param(np.longdouble, False, {}, id="longdouble-no-z0"),
]


@pytest.mark.parametrize("dtype, with_z0, options", ARRAY_RUNS)
def test_from_arrays_equals_the_command_line_on_the_same_files(tmp_path, dtype, with_z0, options):
    A, u, z0 = blur_problem(dtype)
    if not with_z0:
        z0 = None
    given = [v for v in (A, u, z0) if v is not None]
    before = [(v.dtype, v.shape, v.flags.writeable, bits(v) if v.dtype == np.longdouble
               else v.tobytes()) for v in given]

    result = solva.calculate(solva.from_arrays(A, u, z0), **options)

    # The command line reads the same arrays from numpy's own files, written
    # here in their own dtype (float64 or the 80-bit longdouble).
    files = ["--matrix", str(tmp_path / "A.npy"), "--rhs-file", str(tmp_path / "U.npy")]
    np.save(tmp_path / "A.npy", A)
    np.save(tmp_path / "U.npy", u)
    if z0 is not None:
        np.save(tmp_path / "Z0.npy", z0)
        files += ["--exact-file", str(tmp_path / "Z0.npy")]
    data, _ = cli_json(tmp_path, {"problem": "data", **options}, *files)

    assert data["error"] is None
    assert result["problem"] == "data" and (result["M"], result["N"]) == A.shape
    for key in ("N", "M", "IERR"):
        assert result[key] == data[key], key
    for key in ("ALFA", "AN2", "AMU", "ALP", "GCOND"):
        same_real(result[key], data[key])
    for key in ("Z0", "Z", "ZG", "U0", "U", "Unoisy"):
        same_vector(result[key], data.get(key))
    assert bits(result["U0"]) == bits(u.astype(np.longdouble))
    if z0 is None:
        assert result["Z0"] is None and result["errorZ"] is None
    else:
        assert bits(result["Z0"]) == bits(z0.astype(np.longdouble))
        if "errorZ" in data:
            same_real(result["errorZ"], data["errorZ"])
    assert np.any(result["Z"] != 0)

    after = [(v.dtype, v.shape, v.flags.writeable, bits(v) if v.dtype == np.longdouble
              else v.tobytes()) for v in given]
    assert after == before


def test_from_arrays_in_a_study_and_its_options(tmp_path):
    A, u, z0 = blur_problem(np.longdouble)
    data = solva.from_arrays(A, u, z0, de=1e-6, noise_seed=3)
    result = solva.study(methods=("tsvd",), data=data, study_points=21)
    for name, values in (("A", A), ("U", u), ("Z0", z0)):
        np.save(tmp_path / (name + ".npy"), values)
    cli, _ = cli_json(tmp_path, {"problem": "data", "de": 1e-6, "noise_seed": 3,
                                 "study_points": 21},
                      "--matrix", str(tmp_path / "A.npy"), "--rhs-file", str(tmp_path / "U.npy"),
                      "--exact-file", str(tmp_path / "Z0.npy"),
                      "--study", str(tmp_path / "s.csv"), "--methods", "tsvd")
    same_vector(result["Z"], cli["Z"])
    for cli_rule in cli["study"]["methods"][0]["rules"]:
        rule = result["study"]["methods"]["tsvd"]["rules"][cli_rule["rule"]]
        if rule["defined"]:
            same_real(rule["value"], cli_rule["value"])
    # The copies are the module's own and cannot be changed.
    assert data.A is not A and not data.A.flags.writeable
    with pytest.raises(TypeError):
        solva.calculate(data, problem="model")


BAD_ARRAYS = [
    pytest.param(lambda A, u, z: (A.astype(np.int64), u, z), "A:", id="int-matrix"),
    pytest.param(lambda A, u, z: (A.astype(object), u, z), "A:", id="object-matrix"),
    pytest.param(lambda A, u, z: (A.astype(np.complex128), u, z), "A:", id="complex-matrix"),
    pytest.param(lambda A, u, z: (A[0], u, z), "A:", id="vector-as-matrix"),
    pytest.param(lambda A, u, z: (A, u[:-1], z), "u:", id="short-rhs"),
    pytest.param(lambda A, u, z: (A, u[:, None], z), "u:", id="rhs-as-column"),
    pytest.param(lambda A, u, z: (A, u, np.append(z, 1.0)), "z0:", id="long-exact"),
    pytest.param(lambda A, u, z: (A, u.astype(np.float32).astype(np.complex64), z), "u:",
                 id="complex-rhs"),
    pytest.param(lambda A, u, z: (np.where(A == A[2, 3], np.nan, A), u, z), "A:", id="nan"),
    pytest.param(lambda A, u, z: (A, u, np.where(z == z[0], np.inf, z)), "z0:", id="inf"),
]


@pytest.mark.parametrize("change, name", BAD_ARRAYS)
def test_from_arrays_refusals(change, name):
    A, u, z0 = change(*blur_problem(np.float64))
    with pytest.raises(ValueError) as raised:
        solva.from_arrays(A, u, z0)
    assert str(raised.value).startswith(name)


# ---- Progress and Ctrl-C. ----

# About ten seconds whole (a second at n = 400): far longer than the way to
# its first checkpoints.
LONG_STUDY = {"methods": ALL_METHODS, "n": 800, "m": 800}


def test_progress_is_reported_and_changes_nothing():
    calls = []
    result = solva.calculate(n=60, m=60, progress=lambda f, t: calls.append((f, t)))
    plain = solva.calculate(n=60, m=60)
    assert calls and calls[-1][0] == 1.0
    fractions = [f for f, _ in calls]
    assert fractions == sorted(fractions) and 0.0 <= fractions[0]
    assert all(isinstance(t, str) and t for _, t in calls)
    assert bits(result["Z"]) == bits(plain["Z"])


def test_an_error_in_progress_stops_the_run():
    seen = []

    def progress(fraction, text):
        seen.append(fraction)
        raise RuntimeError("enough")

    with pytest.raises(RuntimeError, match="enough"):
        solva.study(progress=progress, **LONG_STUDY)
    assert len(seen) == 1 and seen[0] < 1.0


CHILD = """
import sys, solva
def progress(fraction, text):
    if not progress.said:
        progress.said = True
        print("ready", flush=True)
progress.said = False
solva.study(progress=progress, dir=sys.argv[1], **%r)
print("finished", flush=True)
""" % (LONG_STUDY,)


def test_ctrl_c_stops_a_long_study(tmp_path):
    import signal
    import sys

    work, tmp = tmp_path / "work", tmp_path / "tmp"
    work.mkdir()
    tmp.mkdir()
    env = dict(os.environ, TMPDIR=str(tmp))
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(work)], env=env, text=True,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        assert child.stdout.readline() == "ready\n"
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=300)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert child.returncode != 0
    assert "KeyboardInterrupt" in err and "finished" not in out
    # Nothing half-written: no temporary file or folder left, and in the run's
    # folder at most the whole data file.
    assert list(tmp.iterdir()) == []
    assert {p.name for p in work.iterdir()} <= {"dat.dat"}


# ---- The Picard plot and one method's solution. ----

def read_picard_csv(path):
    """The command line's Picard CSV: its columns as longdouble arrays."""
    lines = path.read_text(encoding="utf-8").splitlines()
    assert lines[0] == "i,sigma,coefficient,ratio"
    rows = [line.split(",") for line in lines[1:]]
    return {name: np.array([np.longdouble(row[k]) for row in rows], dtype=np.longdouble)
            for k, name in enumerate(lines[0].split(","))}


PICARD_RUNS = [
    pytest.param((), {}, id="plain-study"),
    pytest.param(("tsvd", "cgls"), {"de": 1e-5, "noise_seed": 1, "study_points": 41},
                 id="noise-two-methods"),
    pytest.param(("tikhonov1",), {"problem": "shaw", "n": 24, "z0": 1}, id="shaw"),
]


@pytest.mark.parametrize("methods, options", PICARD_RUNS)
def test_picard_rows_equal_the_command_line(tmp_path, methods, options):
    result = solva.study(methods=methods, picard=True, **options)
    done = run_cli(tmp_path, options, "--picard", str(tmp_path / "p.csv"))
    assert done.returncode == 0, done.stderr
    cli = read_picard_csv(tmp_path / "p.csv")

    picard = result["study"]["picard"]
    assert list(picard) == ["i", "sigma", "coefficient", "ratio"]
    for name, values in picard.items():
        assert values.dtype == np.longdouble and values.shape == (result["N"],), name
        assert bits(values) == bits(cli[name]), name
    assert np.array_equal(picard["i"], np.arange(1, result["N"] + 1))
    assert np.all(np.diff(picard["sigma"]) <= 0) and picard["sigma"][0] > 0
    # Only when asked.
    assert "picard" not in solva.study(methods=methods, **options)["study"]


NOISE = {"de": 1e-5, "noise_seed": 1, "study_points": 41}

SOLVE_BY_RULE = [
    pytest.param("tsvd", "discrepancy", NOISE, id="tsvd-discrepancy"),
    pytest.param("cgls", "l-curve", NOISE, id="cgls-l-curve"),
    pytest.param("tikhonov1", "gcv", NOISE, id="tikhonov1-gcv"),
    pytest.param("tikhonov2", "quasi-optimality", {"problem": "shaw", "n": 24, "z0": 1},
                 id="tikhonov2-quasi-shaw"),
]


@pytest.mark.parametrize("method, rule, options", SOLVE_BY_RULE)
def test_solve_by_a_rule_equals_the_study(method, rule, options):
    name, rest = split_problem(options)
    solution = solva.solve(name, method, rule=rule, **rest)
    chosen = solva.study(methods=[method], **options)["study"]["methods"][method]["rules"][rule]

    assert solution["method"] == method and solution["rule"] == rule
    assert chosen["defined"] and solution["status"] == chosen["status"]
    same_real(solution["parameter"], chosen["value"])
    for key in ("residual", "norm", "error"):
        same_real(solution[key], chosen[key])
    assert solution["z"].dtype == np.longdouble and np.any(solution["z"] != 0)
    assert bits(solution["z"]) == bits(chosen["z"])


SOLVE_AT_ALFA = [
    pytest.param({}, lambda alfa: alfa, id="defaults"),
    pytest.param({"de": 1e-5, "noise_seed": 1}, lambda alfa: alfa, id="noise"),
    pytest.param({"problem": "shaw", "n": 24, "z0": 1}, str, id="shaw-alfa-as-str"),
]


@pytest.mark.parametrize("options, given", SOLVE_AT_ALFA)
def test_solve_at_the_runs_alfa_gives_its_z(options, given):
    run = solva.calculate(**options)
    assert run["IERR"] in (0, 1)
    name, rest = split_problem(options)
    solution = solva.solve(name, "tikhonov1", parameter=given(run["ALFA"]), **rest)

    assert solution["method"] == "tikhonov1" and solution["rule"] is None
    same_real(solution["parameter"], run["ALFA"])
    assert solution["z"].dtype == np.longdouble and np.any(solution["z"] != 0)
    assert bits(solution["z"]) == bits(run["Z"])
    assert solution["error"] is not None and solution["residual"] > 0 and solution["norm"] > 0

    # Another ALFA gives another solution, ten times the ALFA a smaller norm.
    other = solva.solve(name, "tikhonov1", parameter=run["ALFA"] * 10, **rest)
    assert other["norm"] < solution["norm"] and bits(other["z"]) != bits(run["Z"])


SOLVE_REFUSALS = [
    pytest.param(("nosuch",), {"rule": "gcv"}, "method: ", id="unknown-method"),
    pytest.param((3,), {"rule": "gcv"}, "method: ", id="method-not-a-str"),
    pytest.param(("tsvd",), {"rule": "nosuch"}, "rule: ", id="unknown-rule"),
    pytest.param(("tsvd",), {"rule": "generalized-discrepancy"}, "rule: ",
                 id="rule-not-for-the-method"),
    pytest.param(("tsvd",), {}, "rule, parameter: ", id="neither"),
    pytest.param(("tikhonov1",), {"rule": "gcv", "parameter": 1e-6}, "rule, parameter: ",
                 id="both"),
    pytest.param(("tsvd",), {"parameter": 0}, "parameter: ", id="tsvd-k-zero"),
    pytest.param(("cgls",), {"parameter": 2.5}, "parameter: ", id="cgls-not-whole"),
    pytest.param(("tsvd",), {"parameter": 100000}, "parameter: ", id="tsvd-k-beyond-the-curve"),
    pytest.param(("tikhonov0",), {"parameter": 0}, "parameter: ", id="tikhonov0-alfa-zero"),
    pytest.param(("tikhonov1",), {"parameter": -1e-6}, "parameter: ", id="negative-alfa"),
    pytest.param(("tikhonov1",), {"parameter": "x"}, "parameter: ", id="alfa-not-a-number"),
]


@pytest.mark.parametrize("args, keywords, start", SOLVE_REFUSALS)
def test_solve_refusals(args, keywords, start):
    with pytest.raises(ValueError) as raised:
        solva.solve(None, *args, n=30, m=30, **keywords)
    assert str(raised.value).startswith(start), str(raised.value)


SOLVE_AT_A_PARAMETER = [
    pytest.param("tsvd", "discrepancy", id="tsvd"),
    pytest.param("cgls", "l-curve", id="cgls"),
    pytest.param("tikhonov0", "gcv", id="tikhonov0"),
    pytest.param("tikhonov2", "quasi-optimality", id="tikhonov2"),
]


@pytest.mark.parametrize("method, rule", SOLVE_AT_A_PARAMETER)
def test_solve_at_a_rules_parameter_gives_its_solution(method, rule):
    # At the parameter a rule chose, the solution is the rule's to the bit;
    # at another one it is another solution.
    options = {"n": 32, "de": 1e-6, "noise_seed": 2}
    chosen = solva.solve("shaw", method, rule=rule, **options)
    at = solva.solve("shaw", method, parameter=chosen["parameter"], **options)

    assert at["rule"] is None and at["status"] is None
    same_real(at["parameter"], chosen["parameter"])
    for key in ("residual", "norm", "error"):
        same_real(at[key], chosen[key])
    assert bits(at["z"]) == bits(chosen["z"])

    step = 1 if method in ("tsvd", "cgls") else chosen["parameter"]
    other = solva.solve("shaw", method, parameter=chosen["parameter"] + step, **options)
    assert bits(other["z"]) != bits(chosen["z"])


PROBLEMS_AGAINST_THE_EXPORT = [
    pytest.param({"n": 30, "m": 40}, id="model"),
    pytest.param({"problem": "shaw", "n": 24, "de": 1e-4, "noise_seed": 5}, id="shaw-noise"),
    pytest.param({"n": 20, "m": 20, "de": 1e-3, "h": 1e-4, "noise_seed": 9, "operator_noise": 1},
                 id="model-operator-noise"),
]


@pytest.mark.parametrize("options", PROBLEMS_AGAINST_THE_EXPORT)
def test_problem_arrays_equal_the_command_lines_export(tmp_path, options):
    keywords = dict(options)
    name = keywords.pop("problem", "model")
    made = solva.problem(name, **keywords)
    done = run_cli(tmp_path, options, "--export-problem", str(tmp_path / "p"))
    assert done.returncode == 0, done.stderr

    A = np.load(tmp_path / "p" / "A.npy")
    assert made.A.dtype == np.longdouble and made.A.shape == A.shape == (made.M, made.N)
    assert bits(made.A) == bits(A)
    solved = "U.npy" if "noise_seed" in options else "U0.npy"
    assert bits(made.U) == bits(np.load(tmp_path / "p" / solved))
    assert bits(made.Z0) == bits(np.load(tmp_path / "p" / "Z0.npy"))

    # The calculation on the same options solves the same right-hand side.
    run = solva.calculate(name, **keywords)
    assert bits(made.U0) == bits(run["U0"]) and bits(made.Z0) == bits(run["Z0"])
    if "noise_seed" in options:
        assert bits(made.U) == bits(run["Unoisy"])
        assert made.noise["rhsNorm"] == run["noise"]["rhsNorm"]
    else:
        assert made.noise is None and bits(made.U) == bits(made.U0)
    assert (made.A_exact is not None) == bool(options.get("operator_noise"))
    if made.A_exact is not None:
        assert made.A_exact.shape == made.A.shape and np.any(made.A_exact != made.A)

    # The grids: s_i = a + (i-1) HS, as many points as the sizes say.
    assert made.s.shape == (made.N,) and made.x.shape == (made.M,)
    steps = np.arange(made.N, dtype=np.longdouble) * made.HS
    assert bits(made.s) == bits(steps + made.s[0]) and made.HS > 0

    # Arrays are read-only; float64 on request, rounded from the same values.
    with pytest.raises(ValueError):
        made.A[0, 0] = 1
    double = made.as_float64()
    assert double.A.dtype == np.float64 and np.array_equal(double.A, made.A.astype(np.float64))
    direct = solva.problem(name, dtype=np.float64, **keywords)
    assert direct.U.dtype == np.float64 and np.array_equal(direct.U, double.U)


def test_a_problem_object_is_solved_with_its_own_options():
    made = solva.problem("shaw", n=24, de=1e-5, noise_seed=3)
    by_object = solva.study(made, ("tsvd",), study_points=21)
    by_keywords = solva.study("shaw", ("tsvd",), n=24, de=1e-5, noise_seed=3, study_points=21)
    assert by_object["problem"] == "shaw"
    assert bits(by_object["Z"]) == bits(by_keywords["Z"])
    tsvd = by_object["study"]["methods"]["tsvd"]["rules"]["discrepancy"]
    assert bits(tsvd["z"]) == bits(by_keywords["study"]["methods"]["tsvd"]["rules"]["discrepancy"]["z"])
    assert bits(solva.calculate("shaw", n=24)["Z"]) == bits(solva.calculate(problem="shaw", n=24)["Z"])
    with pytest.raises(TypeError):
        solva.study(made, de=1e-3)  # the problem fixes its noise


PROBLEM_REFUSALS = [
    pytest.param(("nosuch",), {}, ValueError, id="unknown-problem"),
    pytest.param(("shaw",), {"a": 1}, ValueError, id="option-not-applying"),
    pytest.param(("model",), {"n": 1}, ValueError, id="size-below-two"),
    pytest.param(("model",), {"dtype": np.int64}, ValueError, id="dtype"),
    pytest.param(("model",), {"nosuch": 1}, TypeError, id="unknown-keyword"),
    pytest.param((3,), {}, TypeError, id="name-not-a-str"),
]


@pytest.mark.parametrize("args, keywords, error", PROBLEM_REFUSALS)
def test_problem_refusals(args, keywords, error):
    with pytest.raises(error):
        solva.problem(*args, **keywords)


def read_noise_csv(path):
    """The long CSV of solva-cli --noise-study: the identity lines and the
    columns (reals as longdouble, read back exactly)."""
    identity, header, rows = {}, None, []
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("# "):
            key, _, value = line[2:].partition(": ")
            identity[key] = value
        elif header is None:
            header = line.split(",")
        else:
            rows.append(line.split(","))
    columns = {name: [row[k] for row in rows] for k, name in enumerate(header)}
    return identity, columns


NOISE_STUDIES = [
    pytest.param({"problem": "shaw", "n": 16}, ["1e-8", "1e-6", "1e-4"], 3, ("tikhonov1", "tsvd"),
                 {}, id="shaw-two-methods"),
    pytest.param({"n": 12, "m": 12, "noise_seed": 40}, ["1e-9", "1e-7"], 4, ALL_METHODS,
                 {"draws_from": 2, "draws_to": 3}, id="model-all-methods-a-part"),
]


@pytest.mark.parametrize("options, levels, draws, methods, part", NOISE_STUDIES)
def test_noise_study_equals_the_command_line(tmp_path, options, levels, draws, methods, part):
    name, rest = split_problem(options)
    result = solva.noise_study(name, levels, draws, methods, **part, **rest)
    extra = ["--noise-study", ",".join(levels), "--draws", str(draws), "--methods", ",".join(methods),
             "--noise-study-csv", str(tmp_path / "rows.csv"), "--json", str(tmp_path / "s.json")]
    for key, value in part.items():
        extra += ["--" + key.replace("_", "-"), str(value)]
    done = run_cli(tmp_path, options, *extra)
    assert done.returncode == 0, done.stderr

    identity, columns = read_noise_csv(tmp_path / "rows.csv")
    assert result["options"] == identity
    rows = result["rows"]
    assert len(rows["error"]) == len(columns["error"]) > 0
    for key in ("de", "relative", "parameter", "residual", "norm", "error", "inefficiency"):
        assert bits(rows[key]) == bits(np.array([np.longdouble(x) for x in columns[key]])), key
    for key in ("method", "rule", "status"):
        assert rows[key] == columns[key], key
    for key in ("level", "draw", "seed"):
        assert [int(x) for x in rows[key]] == [int(x) for x in columns[key]], key
    assert [int(x) for x in rows["defined"]] == [int(x) for x in columns["defined"]]
    assert [int(x) for x in rows["range_end"]] == [int(x) for x in columns["range_end"]]
    first = part.get("draws_from", 1)
    assert set(int(d) for d in rows["draw"]) == set(range(first, part.get("draws_to", draws) + 1))

    study = json.loads((tmp_path / "s.json").read_text(encoding="utf-8"),
                       parse_float=np.longdouble)["noise_study"]
    summary = result["summary"]
    assert len(summary["method"]) == len(study["summary"])
    for k, entry in enumerate(study["summary"]):
        assert summary["method"][k] == entry["method"] and summary["rule"][k] == entry["rule"]
        assert summary["count"][k] == entry["count"] and summary["range_end"][k] == entry["rangeEnd"]
        for stat in ("error", "inefficiency"):
            for q in ("q10", "median", "q90", "worst", "mean"):
                cli = entry[stat][q]
                cli = np.longdouble("nan") if cli == "nan" else cli
                assert bits(summary[f"{stat}_{q}"][k]) == bits(cli), (k, stat, q)
    assert [str(m) for m in result["rates"]["method"]] == [r["method"] for r in study["rates"]]


def test_noise_study_row_is_the_single_study():
    # Draw k of a level is the study with de = the level and the seed + k - 1.
    result = solva.noise_study("shaw", ["1e-6"], 3, ("tsvd",), n=16, noise_seed=10)
    rows = result["rows"]
    single = solva.study("shaw", ("tsvd",), n=16, de="1e-6", noise_seed=12)
    rules = single["study"]["methods"]["tsvd"]["rules"]
    for k in range(len(rows["rule"])):
        if rows["draw"][k] != 3 or not rows["defined"][k]:
            continue
        chosen = rules[rows["rule"][k]]
        same_real(rows["parameter"][k], chosen["value"])
        same_real(rows["error"][k], chosen["error"])


NOISE_STUDY_REFUSALS = [
    pytest.param({"levels": [], "draws": 2}, ValueError, "levels: ", id="no-levels"),
    pytest.param({"levels": ["1e-4", "1e-6"], "draws": 2}, ValueError, "", id="unsorted"),
    pytest.param({"levels": ["x"], "draws": 2}, ValueError, "levels: ", id="not-a-number"),
    pytest.param({"levels": ["-1e-6"], "draws": 2}, ValueError, "", id="not-positive"),
    pytest.param({"levels": ["1e-6"], "draws": 0}, ValueError, "draws: ", id="no-draws"),
    pytest.param({"levels": ["1e-6"], "draws": 3, "draws_to": 4}, ValueError, "", id="beyond-k"),
    pytest.param({"levels": ["1e-6"], "draws": 2, "de": 1e-6}, TypeError, "", id="de-given"),
    pytest.param({"levels": "1e-6", "draws": 2}, TypeError, "", id="levels-a-str"),
]


@pytest.mark.parametrize("keywords, error, start", NOISE_STUDY_REFUSALS)
def test_noise_study_refusals(keywords, error, start):
    with pytest.raises(error) as raised:
        solva.noise_study(None, n=10, m=10, **keywords)
    assert str(raised.value).startswith(start), str(raised.value)


CYRILLIC = re.compile("[\u0400-\u04ff]")


def test_language_switches_messages_and_report_and_back():
    assert solva.language() == "ru"
    try:
        solva.set_language("en")
        assert solva.language() == "en"
        with pytest.raises(ValueError) as raised:
            solva.calculate(n=1)
        assert str(raised.value) == "Points discretizing the integral n=1: at least 2 are needed"
        english = solva.calculate(n=12, m=12)
        text = "\n".join(english["report"])
        assert "Approximate solution - Z [1..N]" in text
        assert not CYRILLIC.search(text), text
    finally:
        solva.set_language("ru")
    assert solva.language() == "ru"
    with pytest.raises(ValueError) as raised:
        solva.calculate(n=1)
    assert str(raised.value) == "Число точек дискретизации интеграла n=1: нужно не меньше 2"
    russian = solva.calculate(n=12, m=12)
    assert "Приближенное решение - Z [1..N]  ( A * Z ~ U0 ) :" in russian["report"]
    # The same lines with the same numbers, only the words differ.
    assert len(russian["report"]) == len(english["report"])
    assert np.array_equal(russian["Z"], english["Z"])
    with pytest.raises(ValueError):
        solva.set_language("de")
    assert solva.language() == "ru"
    # The module's own refusals follow the language too.
    with pytest.raises(TypeError) as raised:
        solva.calculate(n=[30])
    assert str(raised.value) == "n принимает число или str, а не list"
    with in_english(), pytest.raises(TypeError) as raised:
        solva.calculate(n=[30])
    assert str(raised.value) == "n takes a number or a str, not list"
