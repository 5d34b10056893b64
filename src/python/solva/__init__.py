"""SOLVA from Python: Fredholm integral equations of the first kind.

Every calculation runs in the program's own core, the same one the window and
``solva-cli`` use, so its numbers equal theirs to the bit. The keyword
arguments are the command line's options with ``-`` written ``_``
(``n``, ``m``, ``de``, ``h``, ``noise_seed``, ``z0``, ``problem``,
``study_points``, ...); ``defaults()`` lists them with their default texts.
A value is given as a str (taken as typed), an int, a float or a
``numpy.longdouble`` (passed on as the shortest text that reads back to the
same value), or ``True``/``False`` for 1/0.

Reals come back as ``numpy.longdouble`` (the 80-bit x87 type on x86-64
Linux): scalars as numpy scalars, vectors as 1-D arrays. ``as_float64``
turns a result into doubles when wanted.

A refused input (a value the core cannot use, an option the chosen problem
does not take, a floating-point fault of the calculation) raises
``ValueError`` with the core's message; an unknown keyword ``TypeError``.

A problem is named by its key (``"model"``, ``"shaw"``, ... from
``problems()``) or made by ``problem(name, ...)``, which also gives its
arrays (A, U0, Z0, the grids, the noisy right-hand side); your own matrix,
right-hand side and exact solution come in through ``from_arrays``.
``calculate``, ``study`` and ``solve`` take any of these as their first
argument, ``problem``.

A calculation runs on a thread of its own while the calling thread waits
without the interpreter's lock. Ctrl-C (or any Python signal handler that
raises) stops it at the core's next checkpoint and raises the handler's
exception, ``KeyboardInterrupt``; the data file is then either whole or
absent, and a temporary folder is removed. ``progress=callable(fraction,
text)`` is called on the calling thread, with the lock held, as the run moves
on: ``fraction`` from 0.0 to 1.0 (of the estimated time), ``text`` the phase
as the window names it. An exception it raises stops the run the same way
and is raised by ``calculate``/``study``.
"""

from __future__ import annotations

import functools
import os
import tempfile
from typing import Any, Callable, Iterable, Optional

from . import _solva

__all__ = ["calculate", "study", "solve", "noise_study", "problem", "Problem", "from_arrays", "ArrayData",
           "problems", "methods", "rules", "defaults", "as_float64", "set_language", "language"]

# The keywords a ``from_arrays`` data set fills in itself.
_DATA_KEYWORDS = ("problem", "matrix", "rhs_file", "exact_file")


def _real_array(name: str, value: Any, ndim: int, length: Optional[int] = None):
    """``value`` as a fresh longdouble array (a copy, the float values kept
    exactly), or ValueError naming the argument."""
    import numpy as np

    array = np.asarray(value)
    if array.dtype.kind != "f":
        raise ValueError(f"{name}: takes real floating-point values (float64, longdouble, ...), "
                         f"not dtype {array.dtype}")
    if array.ndim != ndim:
        shape = "a matrix (M x N, 2-D)" if ndim == 2 else "a vector (1-D)"
        raise ValueError(f"{name}: takes {shape}, not an array of shape {array.shape}")
    if min(array.shape) < 1:
        raise ValueError(f"{name}: is empty (shape {array.shape})")
    if length is not None and array.shape[0] != length:
        raise ValueError(f"{name}: has {array.shape[0]} values, the matrix A needs {length}")
    if not np.all(np.isfinite(array)):
        raise ValueError(f"{name}: has a value that is not finite (nan or inf)")
    copy = np.array(array, dtype=np.longdouble, order="C", copy=True)
    copy.flags.writeable = False
    return copy


class ArrayData:
    """Your own problem: the matrix ``A`` (M x N), the right-hand side ``u``
    (M values) and the exact solution ``z0`` (N values, or None), as
    read-only longdouble copies, with the keywords given to ``from_arrays``
    (``options``). Made by ``from_arrays``; ``calculate`` and ``study`` take
    it as ``data``."""

    __slots__ = ("A", "u", "z0", "options")

    def __init__(self, A: Any, u: Any, z0: Any, options: dict) -> None:
        self.A = A
        self.u = u
        self.z0 = z0
        self.options = dict(options)

    def __repr__(self) -> str:
        M, N = self.A.shape
        return f"<solva.ArrayData M={M} N={N} z0={'yes' if self.z0 is not None else 'no'}>"


class Problem:
    """A problem as the run forms it, made by ``problem(name, ...)``.

    Attributes: ``name``; ``options`` (the keywords it was made with, used
    again by ``calculate``, ``study`` and ``solve``); ``N`` and ``M`` (the
    points of the s and x grids); ``s`` and ``x`` (the grids,
    ``s[i] = a + i*HS``); ``HS`` and ``HX`` (their steps); ``DL`` and ``H``
    (the error levels, squares, as the solver takes them); ``A`` (M x N, the
    operator the run solves with: with ``operator_noise`` the disturbed
    ``A + E``); ``A_exact`` (the operator without its noise, or None without
    operator noise); ``Z0`` (the exact solution, or None when the problem
    has none); ``U0`` (the exact right-hand side) and ``U`` (the one the run
    solves: ``U0 + e`` with a ``noise_seed``, else equal to ``U0``);
    ``noise`` (the noise report, as ``calculate``'s, or None).

    The arrays are read-only, ``numpy.longdouble`` (the run's 80-bit values
    exactly) or, made with ``dtype=numpy.float64``, rounded to doubles;
    ``as_float64()`` gives a float64 copy. Noise is drawn as the run draws
    it: the same seed gives the same bits here, in ``calculate`` and in
    ``solva-cli``.
    """

    _ARRAYS = ("s", "x", "A", "A_exact", "Z0", "U0", "U")

    def __init__(self, fields: dict, options: dict, dtype: Any) -> None:
        import numpy as np

        self.options = dict(options)
        self.dtype = np.dtype(dtype)
        for key, value in fields.items():
            if key in self._ARRAYS and value is not None:
                value = np.array(value, dtype=self.dtype, copy=True)
                value.flags.writeable = False
            setattr(self, key, value)

    def as_float64(self) -> "Problem":
        """A copy with every array in float64 (rounded to nearest)."""
        import numpy as np

        fields = {key: getattr(self, key) for key in
                  ("name", "N", "M", "HS", "HX", "DL", "H", "noise") + self._ARRAYS}
        return Problem(fields, self.options, np.float64)

    def __repr__(self) -> str:
        return (f"<solva.Problem {self.name} N={self.N} M={self.M} "
                f"z0={'yes' if self.Z0 is not None else 'no'} "
                f"noise={'yes' if self.noise is not None else 'no'} dtype={self.dtype}>")


def problem(name: str = "model", *, dtype: Any = None, **options: Any) -> Problem:
    """The problem ``name`` (a key of ``problems()``) formed as the run
    forms it, without solving it: its grids, operator, exact solution and
    right-hand sides as arrays (see ``Problem``).

    ``options`` are the calculation's keywords (``n``, ``m``, ``z0``,
    ``de``, ``h``, ``noise_seed``, ``operator_noise``, ``kernel``, ...);
    those the problem does not take, and values it refuses, raise
    ``ValueError`` with the command line's message. ``dtype``:
    ``numpy.longdouble`` (the default) or ``numpy.float64``. The result can
    be passed to ``calculate``, ``study`` and ``solve``, which solve it with
    the same options (and any given beside it).
    """
    import numpy as np

    if dtype is None:
        dtype = np.longdouble
    if np.dtype(dtype) not in (np.dtype(np.longdouble), np.dtype(np.float64)):
        raise ValueError(f"dtype: takes numpy.longdouble or numpy.float64, not {np.dtype(dtype)}")
    if "problem" in options:
        raise TypeError("problem() takes the problem's name as its first argument")
    if not isinstance(name, str):
        raise TypeError("name: takes a problem's key (str), see solva.problems()")
    options = {"problem": name, **options}
    return Problem(_solva.problem(**options), options, dtype)


def from_arrays(A: Any, u: Any, z0: Any = None, **options: Any) -> ArrayData:
    """The problem "data" on your own arrays: ``A`` (M x N), ``u`` (M) and,
    when known, the exact solution ``z0`` (N), any floating-point dtype
    (float64, ``numpy.longdouble``, ...; every value is kept exactly).

    The arrays are copied (yours are never changed) and checked: a wrong
    shape, a dtype that is not a real floating-point one (integers, objects,
    complex) or a value that is not finite raises ``ValueError`` naming the
    argument. ``options`` are keywords of the calculation kept with the data
    (``a``, ``b``, ``c``, ``d``, ``de``, ``noise_seed``, ...); those given to
    ``calculate``/``study`` beside it win.

    The run reads the arrays as the command line reads ``--matrix A.mtx
    --rhs-file U.mtx --exact-file Z0.mtx``: they are written as the program's
    Matrix Market files (21 significant digits, read back to the bit) into a
    temporary folder removed after the run.
    """
    for key in _DATA_KEYWORDS:
        if key in options:
            raise TypeError(f"from_arrays() sets {key} itself")
    a = _real_array("A", A, 2)
    M, N = a.shape
    rhs = _real_array("u", u, 1, M)
    exact = None if z0 is None else _real_array("z0", z0, 1, N)
    return ArrayData(a, rhs, exact, options)


def _run(function: Callable[..., dict], problem: Any, data: Optional[ArrayData],
         options: dict) -> dict:
    if problem is not None and data is not None:
        raise TypeError("give the problem or data=, not both")
    if isinstance(problem, ArrayData):
        problem, data = None, problem
    if isinstance(problem, Problem):
        for key in options:
            if key in problem.options and key != "progress":
                raise TypeError(f"{key} is set by the problem; make it with solva.problem(..., {key}=...)")
        options = {**problem.options, **options}
    elif isinstance(problem, str):
        if "problem" in options:
            raise TypeError("the problem is given twice")
        options = {"problem": problem, **options}
    elif problem is not None:
        raise TypeError("problem: takes a problem's key (str), solva.problem() or "
                        "solva.from_arrays()")
    if data is None:
        return function(**options)
    if not isinstance(data, ArrayData):
        raise TypeError("data takes what solva.from_arrays() returns")
    for key in _DATA_KEYWORDS:
        if key in options:
            raise TypeError(f"{key} cannot be given with data")
    merged = {**data.options, **options}
    with tempfile.TemporaryDirectory(prefix="solva-arrays-") as folder:
        files = {"matrix": os.path.join(folder, "A.mtx"),
                 "rhs_file": os.path.join(folder, "U.mtx")}
        _solva.write_matrix_market(files["matrix"], data.A)
        _solva.write_matrix_market(files["rhs_file"], data.u)
        if data.z0 is not None:
            files["exact_file"] = os.path.join(folder, "Z0.mtx")
            _solva.write_matrix_market(files["exact_file"], data.z0)
        return function(problem="data", **files, **merged)


def calculate(problem: Any = None, *, data: Optional[ArrayData] = None,
              progress: Optional[Callable[[float, str], Any]] = None, **options: Any) -> dict:
    """One calculation, as ``solva-cli`` runs it with the same options.

    ``problem``: a problem's key (``"shaw"``), a ``problem()`` or a
    ``from_arrays()`` result, or None for the ``problem=`` keyword's (the
    model problem by default).

    Returns a dict with the members of the command line's JSON:
    ``problem``, ``N``, ``M``, ``IERR``, ``ALFA``, ``AN2``, ``AMU``, ``ALP``,
    ``GCOND``, ``errorZ`` and ``errorZG`` (the relative errors of Z and ZG
    against Z0, None where they do not exist), ``noise`` (with a
    ``noise_seed``, else None), the vectors ``Z0``, ``Z``, ``ZG``, ``U0``,
    ``Unoisy``, ``U`` (numpy longdouble arrays, None where the run made
    none), ``report`` (the report's lines) and ``study`` (None unless a
    ``study_from``, ``study_to`` or ``study_points`` asks for one).

    The data file ``dat.dat`` goes into ``dir`` when given, else into a
    temporary folder that is removed afterwards.

    ``data``: your own arrays (``from_arrays``), solved as the problem
    "data". ``progress``: called as ``progress(fraction, text)`` while the
    run goes on. Ctrl-C stops the run and raises ``KeyboardInterrupt``.
    """
    return _run(_solva.calculate, problem, data, {"progress": progress, **options})


def study(problem: Any = None, methods: Iterable[str] | str | None = ("tikhonov1",), *,
          data: Optional[ArrayData] = None,
          progress: Optional[Callable[[float, str], Any]] = None, picard: bool = False,
          **options: Any) -> dict:
    """A calculation with its study of the regularization parameter.

    ``problem`` as for ``calculate``.

    ``methods``: the methods set side by side (keys of ``methods()``, or one
    comma-separated str); empty for the plain study only. Returns what
    ``calculate`` returns, with ``study`` a dict: ``rules`` (the plain study's
    rules by key: ``alfa``, ``residual``, ``norm``, ``error``, ``status``),
    ``points``, ``from``, ``to``, ``tolerance`` and ``methods``, by key, each
    with ``curve`` (arrays ``parameter``, ``residual``, ``norm``, ``error``,
    ``gcv``, ``quasi``, ``curvature``, ``ncp``, ``monotone_error``,
    ``raus_gfrerer``, ``hanke_raus``, ``robust_gcv``, ``rho``) and ``rules``
    (by key: ``defined`` and, when defined, ``value``, ``residual``,
    ``norm``, ``error``, ``status`` and the rule's solution ``z``).

    ``picard=True`` (the command line's ``--picard``) adds ``picard``: the
    Picard plot's rows as longdouble arrays ``i``, ``sigma`` (the singular
    values of the W2^1 standard-form operator, descending), ``coefficient``
    (|u_i^T U|) and ``ratio``, the numbers ``solva-cli --picard`` writes.

    ``data`` and ``progress`` as for ``calculate``; Ctrl-C stops the run and
    raises ``KeyboardInterrupt``.
    """
    if methods is None:
        methods = ()
    return _run(_solva.study, problem, data,
                {"methods": methods, "progress": progress, "picard": picard, **options})


def solve(problem: Any, method: str, rule: Optional[str] = None, parameter: Any = None, *,
          data: Optional[ArrayData] = None,
          progress: Optional[Callable[[float, str], Any]] = None, **options: Any) -> dict:
    """One method's solution of ``problem``, by a rule or at a given parameter.

    ``problem`` as for ``calculate``; ``method``: a key of ``methods()``.
    Give exactly one of:

    * ``rule``: a key of ``rules()`` defined for the method. The study runs
      with that method alone (as ``study(problem, [method], ...)``) and the
      rule's choice is returned, the same values as that study's rule to the
      bit.
    * ``parameter``: the method's parameter. For the Tikhonov methods ALFA
      (a number, a ``numpy.longdouble`` or a str): the solution at that ALFA
      evaluated on the method's reduction as the study evaluates its trials
      (for ``tikhonov1`` at the run's ALFA the calculation's ``Z`` to the
      bit). For ``tsvd`` the number k of singular values kept, for ``cgls``
      the number of iterations (a whole number from 1 to the length of the
      method's curve in the study): the study's point k with its solution.

    Returns a dict: ``method``, ``rule`` (None with ``parameter``),
    ``parameter`` (the method's ALFA, k or iteration count), ``residual``,
    ``norm``, ``error`` (None without an exact solution), ``status`` (the
    rule's, None with ``parameter``) and the solution ``z`` on the s grid
    (longdouble array). An unknown method or rule, a rule not defined for
    the method, both or neither of ``rule``/``parameter``, or a
    ``parameter`` out of the method's range raise ``ValueError`` naming the
    argument. ``options``, ``data`` and ``progress`` as for ``study``.
    """
    return _run(functools.partial(_solva.solve, method, rule, parameter), problem, data,
                {"progress": progress, **options})


def noise_study(problem: Any = None, levels: Iterable[Any] = (), draws: int = 1,
                methods: Iterable[str] | str | None = None, *,
                draws_from: Optional[int] = None, draws_to: Optional[int] = None,
                data: Optional[ArrayData] = None,
                progress: Optional[Callable[[float, str], Any]] = None, **options: Any) -> dict:
    """The noise study: the methods' study of ``problem`` over noise levels
    and draws, as ``solva-cli --noise-study LEVELS --draws K`` runs it with
    the same options, to the bit.

    ``levels``: the values of ``de`` (ascending, above 0; numbers or strs);
    ``draws``: K, the draws of the noise a level; ``methods``: keys of
    ``methods()`` (all by default). Draw k of every level uses the seed
    ``noise_seed + k - 1`` (``noise_seed`` 1 when not given), so the row
    of level ``de`` and draw k is the single calculation
    ``study(problem, methods, de=de, noise_seed=noise_seed + k - 1)``.
    ``draws_from``/``draws_to`` run a part of the draws 1..K.
    ``operator_noise=1`` (with ``h``) disturbs the operator too; each draw
    then reduces it anew, which costs a whole study a draw. ``problem``,
    ``data`` and the other keywords as for ``study``; ``de`` is refused (the
    levels stand for it).

    Returns a dict: ``problem``, ``N``, ``M``, ``has_exact``, ``options``
    (what identifies the study, as the CSV's header lines), ``levels``
    (arrays ``de`` and ``relative``, the level ||e|| / ||U0||), ``rows``
    (columns of the long CSV, one entry a level x draw x method x rule:
    ``level`` (1-based), ``de``, ``relative``, ``draw``, ``seed``,
    ``method``, ``rule``, ``defined``, ``status``, ``parameter``,
    ``residual``, ``norm``, ``error``, ``inefficiency`` (the error over the
    optimal rule's of the same draw), ``range_end``), ``summary`` (columns,
    one entry a level x method x rule: ``count``, ``defined``,
    ``error_q10`` ... ``error_q90``, ``error_worst``, ``error_mean``, the
    same for ``inefficiency_``, ``within125``, ``within2``, ``range_end``;
    quantiles by linear interpolation, type 7) and ``rates`` (columns
    ``method``, ``rule``, ``levels``, ``slope`` and ``slope_error``: the
    least-squares slope of log median error against log relative level).
    Every column is a numpy array (reals longdouble) or a list of str, so
    ``pandas.DataFrame(result["rows"])`` makes a table of it.

    ``progress(fraction, text)`` is called as draws are done; Ctrl-C stops
    the study at the next checkpoint and raises ``KeyboardInterrupt``.
    """
    return _run(functools.partial(_solva.noise_study, levels, draws, methods, draws_from, draws_to),
                problem, data, {"progress": progress, **options})


def problems() -> list[dict]:
    """The problems a calculation can solve (``problem=``): name, title,
    formula, exact solutions (``z0=`` numbers them from 1), size rule and
    which parameters the problem takes."""
    return _solva.problems()


def methods() -> list[dict]:
    """The regularization methods: key, names, parameter and its kind."""
    return _solva.methods()


def rules() -> list[dict]:
    """The parameter-choice rules: key, names, what each needs and the
    methods it is defined for."""
    return _solva.rules()


def defaults() -> dict:
    """Every parameter keyword with its default text (``z0`` its number)."""
    return _solva.defaults()


def set_language(code: str) -> None:
    """The language of the core's messages (the text of a ``ValueError``),
    of the report and of the tables from now on: ``"ru"`` (the default) or
    ``"en"``; anything else raises ``ValueError``. The numbers, the data file
    dat.dat and every key of the results are the same in both."""
    _solva.set_language(code)


def language() -> str:
    """The language of the messages and the report: ``"ru"`` or ``"en"``."""
    return _solva.language()


def as_float64(value: Any) -> Any:
    """``value`` (a result, or any part of one) with every longdouble scalar
    and array turned into float64, rounded to nearest; the rest as it is."""
    import numpy as np

    if isinstance(value, dict):
        return {k: as_float64(v) for k, v in value.items()}
    if isinstance(value, list):
        return [as_float64(v) for v in value]
    if isinstance(value, np.ndarray) and value.dtype == np.longdouble:
        return value.astype(np.float64)
    if isinstance(value, np.longdouble):
        return np.float64(value)
    return value
