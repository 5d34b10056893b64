from typing import Any, Callable, Iterable, Optional, TypedDict

import numpy as np
import numpy.typing as npt

RealArray = npt.NDArray[np.longdouble]

class Noise(TypedDict, total=False):
    seed: int
    rhs: bool
    rhsNorm: np.longdouble
    rhsRealized: np.longdouble
    operator: bool
    opNorm: np.longdouble
    opBound: np.longdouble
    opIterations: int

class StudyRule(TypedDict):
    name: str
    alfa: np.longdouble
    residual: np.longdouble
    norm: np.longdouble
    error: Optional[np.longdouble]
    status: str

class MethodRule(TypedDict, total=False):
    defined: bool
    value: np.longdouble
    residual: np.longdouble
    norm: np.longdouble
    error: Optional[np.longdouble]
    status: str
    z: RealArray

class MethodStudy(TypedDict):
    method: str
    parameter: str
    points: int
    curve: dict[str, RealArray]
    rules: dict[str, MethodRule]

_StudyBase = TypedDict(
    "_StudyBase",
    {
        "rules": dict[str, StudyRule],
        "points": int,
        "from": np.longdouble,
        "to": np.longdouble,
        "tolerance": np.longdouble,
        "methods": dict[str, MethodStudy],
    },
)

class Picard(TypedDict):
    i: RealArray
    sigma: RealArray
    coefficient: RealArray
    ratio: RealArray

class Study(_StudyBase, total=False):
    picard: Picard

class Solution(TypedDict):
    method: str
    rule: Optional[str]
    parameter: np.longdouble
    residual: np.longdouble
    norm: np.longdouble
    error: Optional[np.longdouble]
    status: Optional[str]
    z: RealArray

class Result(TypedDict):
    problem: str
    N: int
    M: int
    IERR: int
    ALFA: np.longdouble
    AN2: np.longdouble
    AMU: np.longdouble
    ALP: np.longdouble
    GCOND: np.longdouble
    errorZ: Optional[np.longdouble]
    errorZG: Optional[np.longdouble]
    noise: Optional[Noise]
    Z0: Optional[RealArray]
    Z: Optional[RealArray]
    ZG: Optional[RealArray]
    U0: Optional[RealArray]
    Unoisy: Optional[RealArray]
    U: Optional[RealArray]
    report: list[str]
    study: Optional[Study]

class ProblemUses(TypedDict):
    limits: bool
    sizes: bool
    m_follows_n: bool
    exact_choice: bool
    formulas: bool
    files: bool

class ProblemInfo(TypedDict):
    name: str
    title: str
    formula: str
    solutions: list[str]
    size_rule: str
    uses: ProblemUses

class MethodInfo(TypedDict):
    key: str
    name_ru: str
    name_en: str
    parameter: str
    discrete: bool
    tikhonov_order: Optional[int]
    norm_space: str

class RuleInfo(TypedDict):
    key: str
    name_ru: str
    name_en: str
    needs: str
    methods: list[str]
    definition: str
    colour: str

ProgressCallback = Callable[[float, str], Any]

class ArrayData:
    A: npt.NDArray[np.longdouble]
    u: npt.NDArray[np.longdouble]
    z0: Optional[npt.NDArray[np.longdouble]]
    options: dict[str, Any]

def from_arrays(A: npt.ArrayLike, u: npt.ArrayLike, z0: Optional[npt.ArrayLike] = None,
                **options: Any) -> ArrayData: ...
class Problem:
    name: str
    options: dict[str, Any]
    dtype: np.dtype[Any]
    N: int
    M: int
    HS: np.longdouble
    HX: np.longdouble
    DL: np.longdouble
    H: np.longdouble
    s: npt.NDArray[Any]
    x: npt.NDArray[Any]
    A: npt.NDArray[Any]
    A_exact: Optional[npt.NDArray[Any]]
    Z0: Optional[npt.NDArray[Any]]
    U0: npt.NDArray[Any]
    U: npt.NDArray[Any]
    noise: Optional[Noise]
    def as_float64(self) -> Problem: ...

ProblemArg = str | Problem | ArrayData | None

def problem(name: str = "model", *, dtype: Any = None, **options: Any) -> Problem: ...
def calculate(problem: ProblemArg = None, *, data: Optional[ArrayData] = None,
              progress: Optional[ProgressCallback] = None, **options: Any) -> Result: ...
def study(problem: ProblemArg = None, methods: Iterable[str] | str | None = ("tikhonov1",), *,
          data: Optional[ArrayData] = None, progress: Optional[ProgressCallback] = None,
          picard: bool = False, **options: Any) -> Result: ...
def solve(problem: ProblemArg, method: str, rule: Optional[str] = None, parameter: Any = None, *,
          data: Optional[ArrayData] = None, progress: Optional[ProgressCallback] = None,
          **options: Any) -> Solution: ...
def noise_study(problem: ProblemArg = None, levels: Iterable[Any] = (), draws: int = 1,
                methods: Iterable[str] | str | None = None, *, draws_from: Optional[int] = None,
                draws_to: Optional[int] = None, data: Optional[ArrayData] = None,
                progress: Optional[ProgressCallback] = None, **options: Any) -> dict[str, Any]: ...
def problems() -> list[ProblemInfo]: ...
def methods() -> list[MethodInfo]: ...
def rules() -> list[RuleInfo]: ...
def defaults() -> dict[str, Any]: ...
def set_language(code: str) -> None: ...
def language() -> str: ...
def as_float64(value: Any) -> Any: ...
