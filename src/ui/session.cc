// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/session.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <optional>

#include "problem/c_format.h"
#include "problem/fpfault.h"
#include "run/problems.h"

namespace solva {

namespace {
// The translation context of this file's texts.
class SessionText {
  // The macro gives SessionText a static tr() whose translation context is "solva::Session", so
  // every message below is looked up under that one context even though this helper class is never
  // instantiated.
  Q_DECLARE_TR_FUNCTIONS(solva::Session)
};
}  // namespace
namespace {

// A malformed session: the message of the first fault found.
struct BadSession {
  // Thrown by every reader below and caught only in SessionFromJson, which turns it into the
  // "damaged file" message; the first check to fail ends the whole read.
  QString message;
};

// Qt's own formatting takes a long double as a double; the C library's
// keeps every bit.
QJsonValue Real(long double v) {
  // The keeper is scoped to cover the formatting call only.
  FpFlagsKeeper keep;
  // Writes 21 significant digits, the number needed to round-trip an 80-bit extended long double,
  // so ReadReal gets back the same value. Values are stored as JSON strings, never as JSON
  // numbers, because a JSON number is read back as a double.
  return QString::fromStdString(CFormatReal("%.21Lg", v));
}

long double ReadReal(const QJsonValue& value, const char* what) {
  // Only a string holds a real here. A JSON number such as 1.5 is rejected, as is a missing key,
  // whose value is undefined.
  if (!value.isString()) throw BadSession{SessionText::tr("%1: не число").arg(what)};
  const std::string text = value.toString().toStdString();
  FpFlagsKeeper keep;
  char* end = nullptr;
  errno = 0;
  // The whole text must be consumed: "1.5" passes, "1.5x" stops at 'x' and throws. ERANGE is
  // tolerated, so an overflowing or underflowing text still yields strtold's clamped result.
  const long double v = CStrtold(text.c_str(), &end);
  if (text.empty() || end == nullptr || *end != '\0' || (errno != 0 && errno != ERANGE))
    throw BadSession{SessionText::tr("%1: не число: %2").arg(what, value.toString())};
  return v;
}

int ReadInt(const QJsonValue& value, const char* what) {
  // The default -1.5 is not integral, so a non-number fails the integral test even without
  // isDouble. The test passes 3.0 and rejects 3.5.
  const double d = value.toDouble(-1.5);
  if (!value.isDouble() || d != static_cast<int>(d))
    throw BadSession{SessionText::tr("%1: не целое число").arg(what)};
  return static_cast<int>(d);
}

// Each element goes through Real, so a vector is a JSON array of strings.
QJsonArray Vector(const long double* v, std::int64_t n) {
  QJsonArray a;
  for (std::int64_t i = 0; i < n; ++i) a.append(Real(v[i]));
  return a;
}

QJsonArray Vector(const RealVector& v) { return Vector(v.view().data(), v.size()); }

std::vector<long double> ReadValues(const QJsonValue& value, const char* what) {
  // Every element must pass ReadReal; one bad element throws for the whole array under the name
  // `what`.
  if (!value.isArray()) throw BadSession{SessionText::tr("%1: не массив").arg(what)};
  std::vector<long double> out;
  for (const QJsonValue& x : value.toArray()) out.push_back(ReadReal(x, what));
  return out;
}

// Reads an optional vector of `n` values; absent gives false.
bool ReadVector(const QJsonObject& o, const char* key, std::int64_t n, RealVector& out) {
  if (!o.contains(key)) return false;
  const std::vector<long double> v = ReadValues(o[key], key);
  // For example, N = 5 with four values stored throws "длина 4 вместо 5". `out` is replaced only
  // after the length matches.
  if (static_cast<std::int64_t>(v.size()) != n)
    throw BadSession{SessionText::tr("%1: длина %2 вместо %3").arg(key).arg(v.size()).arg(n)};
  // The vector is created at length n before the copy, so the copy fills exactly n slots.
  out = RealVector(n);
  std::copy(v.begin(), v.end(), out.view().data());
  return true;
}

// The members of AlfaPoint, by name.
struct PointMember {
  // The JSON key, identical in writer and reader.
  const char* key;
  // A pointer to the AlfaPoint member that the key maps to.
  long double AlfaPoint::*member;
};
// One table drives both PointJson and ReadPoint, so a row added here extends the written and the
// read format together. Order does not matter because the object is keyed.
const PointMember kPointMembers[] = {
    {"alpha", &AlfaPoint::alpha}, {"residual", &AlfaPoint::residual}, {"norm", &AlfaPoint::norm},
    {"rho", &AlfaPoint::rho},     {"error", &AlfaPoint::error},       {"gcv", &AlfaPoint::gcv},
    {"curvature", &AlfaPoint::curvature}, {"quasi", &AlfaPoint::quasi}, {"an2", &AlfaPoint::an2},
    {"tau", &AlfaPoint::tau},
};

QJsonObject PointJson(const AlfaPoint& p) {
  // Holds each tabled value as a Real string, plus "hasError" as a JSON bool.
  QJsonObject o;
  for (const PointMember& m : kPointMembers) o[m.key] = Real(p.*m.member);
  o["hasError"] = p.hasError;
  return o;
}

AlfaPoint ReadPoint(const QJsonValue& value) {
  // Every tabled key is required: a missing one reaches ReadReal as undefined and throws.
  if (!value.isObject()) throw BadSession{SessionText::tr("точка исследования: не объект")};
  const QJsonObject o = value.toObject();
  AlfaPoint p;
  for (const PointMember& m : kPointMembers) p.*m.member = ReadReal(o[m.key], m.key);
  // A missing "hasError" is undefined, not a bool, so it throws too. Study points have no
  // fallback, unlike method points.
  if (!o["hasError"].isBool()) throw BadSession{SessionText::tr("hasError: не логическое значение")};
  p.hasError = o["hasError"].toBool();
  return p;
}

// The methods side by side and the Picard plot of a study (optional keys
// "methods" and "picard"): each method's rules with their points (and
// their solutions "Z", N values, where they have one) and its curve, the
// Picard rows as [i, sigma, coefficient, ratio].
const struct {
  // The JSON key of a value every method point has held from the start.
  const char* key;
  long double MethodPoint::*member;
} kMethodPointMembers[] = {
    {"parameter", &MethodPoint::parameter}, {"residual", &MethodPoint::residual},
    {"norm", &MethodPoint::norm},           {"error", &MethodPoint::error},
    {"gcv", &MethodPoint::gcv},             {"quasi", &MethodPoint::quasi},
    {"curvature", &MethodPoint::curvature}, {"ncp", &MethodPoint::ncp},
};
// The rules a session held before the later ones (six and the optimal).
constexpr int kEarlierRuleCount = 7;

// The values of the later rules: a session written before them has none,
// and reads them as 0.
const struct {
  // The JSON key of a later value, read only when a file holds it.
  const char* key;
  long double MethodPoint::*member;
} kLaterMethodPointMembers[] = {
    {"monotoneError", &MethodPoint::monotoneError},
    {"rausGfrerer", &MethodPoint::rausGfrerer},
    {"hankeRaus", &MethodPoint::hankeRaus},
    {"robustGcv", &MethodPoint::robustGcv},
    {"rho", &MethodPoint::rho},
};

// Writes the earlier and the later values together, so every file written now holds the later
// keys.
void WritePoint(const MethodPoint& p, QJsonObject& o) {
  for (const auto& k : kMethodPointMembers) o[k.key] = Real(p.*k.member);
  for (const auto& k : kLaterMethodPointMembers) o[k.key] = Real(p.*k.member);
  o["hasError"] = p.hasError;
}

// Reads the values; the later ones only when present (all or none).
void ReadPointValues(const QJsonObject& o, MethodPoint& p);

// "hasError" of a method's point: false when the run had no exact solution.
// Sessions written before the key existed always had one.
bool ReadHasError(const QJsonObject& point) {
  // A missing key means true, the case of older files.
  if (!point.contains("hasError")) return true;
  if (!point["hasError"].isBool()) throw BadSession{SessionText::tr("hasError: не логическое значение")};
  return point["hasError"].toBool();
}

void ReadPointValues(const QJsonObject& o, MethodPoint& p) {
  for (const auto& k : kMethodPointMembers) p.*k.member = ReadReal(o[k.key], k.key);
  // Whether "monotoneError" is present decides for the whole group. When it is present, each later
  // key must be a valid number string or ReadReal throws; when it is absent, the later members
  // keep the values they had.
  if (o.contains(kLaterMethodPointMembers[0].key)) {
    for (const auto& k : kLaterMethodPointMembers) p.*k.member = ReadReal(o[k.key], k.key);
  }
  p.hasError = ReadHasError(o);
}

void MethodsJson(const MethodsResult& m, QJsonObject& o) {
  // Each method is written with its key from MethodKey, and each rule with its key from InfoOf.
  // Reading goes by those keys, so a change in the registry's order does not move the stored
  // rules.
  QJsonArray methods;
  for (const MethodResult& r : m.methods) {
    QJsonObject method;
    method["method"] = QString::fromUtf8(MethodKey(r.method));
    QJsonArray rules;
    for (const MethodRuleResult& q : r.rules) {
      QJsonObject rule;
      rule["defined"] = q.defined;
      rule["status"] = static_cast<int>(q.status);
      rule["rule"] = QString::fromUtf8(InfoOf(q.rule).key);
      WritePoint(q.point, rule);
      // "Z" is written only for a rule that has a solution; ReadMethods leaves z empty when the
      // key is absent.
      if (!q.z.empty()) rule["Z"] = Vector(q.z.data(), static_cast<std::int64_t>(q.z.size()));
      rules.append(rule);
    }
    method["rules"] = rules;
    QJsonArray curve;
    for (const MethodPoint& p : r.curve) {
      QJsonObject point;
      WritePoint(p, point);
      curve.append(point);
    }
    method["curve"] = curve;
    methods.append(method);
  }
  o["methods"] = methods;
  QJsonArray picard;
  for (const PicardRow& row : m.picard) {
    // A Picard row is [i, sigma, coefficient, ratio]. i is a JSON number, read by ReadInt; the
    // other three are Real strings.
    picard.append(QJsonArray{row.i, Real(row.sigma), Real(row.coefficient), Real(row.ratio)});
  }
  o["picard"] = picard;
}

std::optional<MethodsResult> ReadMethods(const QJsonObject& o, int N) {
  // No "methods" key means the study had no side-by-side methods. "picard" is then not looked at.
  if (!o.contains("methods")) return std::nullopt;
  if (!o["methods"].isArray() || !o["picard"].isArray())
    throw BadSession{SessionText::tr("study: methods или picard не массив")};
  MethodsResult m;
  for (const QJsonValue& v : o["methods"].toArray()) {
    const QJsonObject method = v.toObject();
    const std::optional<Method> kind = MethodFromKey(method["method"].toString().toStdString());
    const QJsonArray rules = method["rules"].toArray();
    // Sessions written before the later rules hold seven, by position (the
    // first six of the registry and the optimal rule); those written since
    // hold every rule with its key.
    if (!kind || (rules.size() != kMethodRuleCount && rules.size() != kEarlierRuleCount))
      throw BadSession{SessionText::tr("study: неизвестный метод")};
    MethodResult r;
    r.method = *kind;
    // Every rule gets a slot in enum order first, so a rule missing from an older file keeps the
    // default result, and indexing by `which` below finds its slot.
    for (int i = 0; i < kMethodRuleCount; ++i) {
      MethodRuleResult q;
      q.rule = static_cast<MethodRule>(i);
      r.rules.push_back(q);
    }
    for (int i = 0; i < static_cast<int>(rules.size()); ++i) {
      const QJsonObject rule = rules[i].toObject();
      MethodRule which = static_cast<MethodRule>(i);
      // In a seven-rule file, positions 0 to 5 map to the same rule values, and position 6 maps to
      // kOptimal rather than rule 6.
      if (rules.size() == kEarlierRuleCount && i == kEarlierRuleCount - 1) which = MethodRule::kOptimal;
      // A stored key overrides the position. If two entries name the same rule, the later one
      // overwrites the slot.
      if (rule.contains("rule")) {
        const std::optional<MethodRule> keyed = RuleFromKey(rule["rule"].toString().toStdString());
        if (!keyed) throw BadSession{SessionText::tr("study: неизвестное правило метода")};
        which = *keyed;
      }
      MethodRuleResult& q = r.rules[static_cast<std::size_t>(which)];
      const int status = ReadInt(rule["status"], "status");
      // Status must be 0 to 3, the range cast to RuleStatus.
      if (!rule["defined"].isBool() || status < 0 || status > 3)
        throw BadSession{SessionText::tr("study: правило метода")};
      q.defined = rule["defined"].toBool();
      q.status = static_cast<RuleStatus>(status);
      ReadPointValues(rule, q.point);
      if (rule.contains("Z")) {
        q.z = ReadValues(rule["Z"], "Z");
        // A stored solution must have exactly N values, the same N as the calculation's vectors.
        if (static_cast<int>(q.z.size()) != N) throw BadSession{SessionText::tr("study: длина Z метода")};
      }
    }
    for (const QJsonValue& c : method["curve"].toArray()) {
      // A non-object entry becomes an empty object and fails on its first key in ReadPointValues.
      const QJsonObject point = c.toObject();
      MethodPoint p;
      ReadPointValues(point, p);
      r.curve.push_back(p);
    }
    m.methods.push_back(std::move(r));
  }
  for (const QJsonValue& v : o["picard"].toArray()) {
    const QJsonArray a = v.toArray();
    // For example, a row [1, "0.5", "2"] with three entries throws.
    if (a.size() != 4) throw BadSession{SessionText::tr("study: строка picard")};
    PicardRow row;
    row.i = ReadInt(a[0], "i");
    row.sigma = ReadReal(a[1], "sigma");
    row.coefficient = ReadReal(a[2], "coefficient");
    row.ratio = ReadReal(a[3], "ratio");
    m.picard.push_back(row);
  }
  return m;
}

QJsonObject StudyJson(const StudyView& s) {
  QJsonObject o;
  // The sweep's range and tolerance are written so that the study's options are restored with its
  // results.
  o["from"] = Real(s.options.range.from);
  o["to"] = Real(s.options.range.to);
  o["points"] = s.options.range.points;
  o["tolerance"] = Real(s.options.tolerance);
  QJsonArray sweep;
  for (const AlfaPoint& p : s.result.sweep) sweep.append(PointJson(p));
  o["sweep"] = sweep;
  QJsonArray rules;
  for (std::size_t k = 0; k < s.result.rules.size(); ++k) {
    const RuleResult& r = s.result.rules[k];
    QJsonObject rule;
    // Unlike the methods' rules, these rules are stored by their integer enum value, and ReadStudy
    // checks the value against kRuleCount.
    rule["rule"] = static_cast<int>(r.rule);
    rule["status"] = static_cast<int>(r.status);
    rule["evaluations"] = r.evaluations;
    rule["point"] = PointJson(r.point);
    // A rule gets "Z" only when ruleZ has an entry at its index.
    if (k < s.ruleZ.size()) rule["Z"] = Vector(s.ruleZ[k].data(), static_cast<std::int64_t>(s.ruleZ[k].size()));
    rules.append(rule);
  }
  o["rules"] = rules;
  if (s.methods) MethodsJson(*s.methods, o);
  return o;
}

StudyView ReadStudy(const QJsonValue& value, int N) {
  if (!value.isObject()) throw BadSession{SessionText::tr("study: не объект")};
  const QJsonObject o = value.toObject();
  StudyView s;
  s.options.range.from = ReadReal(o["from"], "from");
  s.options.range.to = ReadReal(o["to"], "to");
  s.options.range.points = ReadInt(o["points"], "points");
  s.options.tolerance = ReadReal(o["tolerance"], "tolerance");
  if (!o["sweep"].isArray() || !o["rules"].isArray())
    throw BadSession{SessionText::tr("study: нет sweep или rules")};
  for (const QJsonValue& p : o["sweep"].toArray()) s.result.sweep.push_back(ReadPoint(p));
  const QJsonArray rules = o["rules"].toArray();
  // Exactly kRuleCount entries are required; their order in the file is kept in result.rules and
  // ruleZ.
  if (rules.size() != kRuleCount) throw BadSession{SessionText::tr("study: правил не %1").arg(kRuleCount)};
  for (const QJsonValue& v : rules) {
    const QJsonObject r = v.toObject();
    RuleResult rule;
    const int kind = ReadInt(r["rule"], "rule");
    const int status = ReadInt(r["status"], "status");
    if (kind < 0 || kind >= kRuleCount || status < 0 || status > 3)
      throw BadSession{SessionText::tr("study: неизвестное правило")};
    rule.rule = static_cast<Rule>(kind);
    rule.status = static_cast<RuleStatus>(status);
    rule.evaluations = ReadInt(r["evaluations"], "evaluations");
    rule.point = ReadPoint(r["point"]);
    s.result.rules.push_back(rule);
    // Each rule must have "Z" with N values: a missing key fails ReadValues as "не массив".
    std::vector<long double> z = ReadValues(r["Z"], "Z");
    if (static_cast<int>(z.size()) != N) throw BadSession{SessionText::tr("study: длина Z")};
    s.ruleZ.push_back(std::move(z));
  }
  // Methods are optional, and a study without them reads back with methods empty.
  s.methods = ReadMethods(o, N);
  return s;
}

}  // namespace

QByteArray SessionToJson(const QJsonObject& fields, const CalcState* state, bool plotShown,
                         const StudyView* study) {
  QJsonObject root;
  // "format" and "version" are checked first by SessionFromJson, before any other key.
  root["format"] = kSessionFormat;
  root["version"] = kSessionVersion;
  root["fields"] = fields;
  // A session without a calculation has no "results" key, and reading it back sets hasResults
  // false.
  if (state != nullptr) {
    const ProblemVars& v = state->vars;
    QJsonObject r;
    QJsonArray report;
    for (const std::string& line : state->report) report.append(QString::fromStdString(line));
    r["report"] = report;
    r["plotShown"] = plotShown;
    r["a"] = Real(v.a);
    r["b"] = Real(v.b);
    r["c"] = Real(v.c);
    r["d"] = Real(v.d);
    r["DL"] = Real(v.DL);
    r["H"] = Real(v.H);
    r["ALFA"] = Real(v.ALFA);
    r["HS"] = Real(v.HS);
    r["N"] = v.N;
    r["M"] = v.M;
    r["NZ0"] = v.NZ0;
    r["IERR"] = v.IERR;
    // Another problem than the model one: its name and the x step (the
    // model's follows from c, d and M).
    if (state->problem != "model") {
      r["problem"] = QString::fromStdString(state->problem);
      r["HX"] = Real(v.HX);
    }
    const CurveSource& c = state->curves;
    // Each curve is written only when CurveSource points at it, and U0 and U only when their flags
    // are set. The reader restores those pointers and flags from the keys' presence.
    if (c.Z0 != nullptr) r["Z0"] = Vector(v.Z0);
    if (c.Z != nullptr) r["Z"] = Vector(v.Z);
    if (c.ZG != nullptr) r["ZG"] = Vector(state->gauss.ZG);
    if (state->u0Ready) r["U0"] = Vector(v.U0);
    if (state->uReady) r["U"] = Vector(v.U);
    if (study != nullptr) r["study"] = StudyJson(*study);
    root["results"] = r;
  }
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString SessionFromJson(const QByteArray& json, Session& session) {
  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
  // The checks run in order: valid JSON, the format tag, the exact version, then "fields". Each
  // one returns a message before `session` is touched.
  if (doc.isNull()) return SessionText::tr("Файл не в формате JSON: ") + parse.errorString();
  if (!doc.isObject() || doc.object()["format"].toString() != QLatin1String(kSessionFormat))
    return SessionText::tr("Это не файл сеанса SOLVA");
  const QJsonObject root = doc.object();
  if (root["version"].toInt(-1) != kSessionVersion)
    return SessionText::tr("Версия файла сеанса не поддерживается: %1").arg(root["version"].toVariant().toString());
  if (!root["fields"].isObject()) return SessionText::tr("В файле сеанса нет полей");
  try {
    session.fields = root["fields"].toObject();
    // Fields are taken before the results are parsed, so a damaged "results" still leaves the new
    // fields and hasResults in `session`.
    session.hasResults = root.contains("results");
    session.study.reset();
    if (!session.hasResults) return QString();
    const QJsonObject r = root["results"].toObject();
    CalcState& state = session.state;
    ProblemVars& v = state.vars;
    if (!r["report"].isArray()) throw BadSession{SessionText::tr("report: не массив")};
    for (const QJsonValue& line : r["report"].toArray()) {
      if (!line.isString()) throw BadSession{SessionText::tr("report: не строка")};
      state.report.push_back(line.toString().toStdString());
    }
    // A missing or non-bool "plotShown" reads as false rather than failing.
    session.plotShown = r["plotShown"].toBool();
    v.a = ReadReal(r["a"], "a");
    v.b = ReadReal(r["b"], "b");
    v.c = ReadReal(r["c"], "c");
    v.d = ReadReal(r["d"], "d");
    v.DL = ReadReal(r["DL"], "DL");
    v.H = ReadReal(r["H"], "H");
    v.ALFA = ReadReal(r["ALFA"], "ALFA");
    v.HS = ReadReal(r["HS"], "HS");
    v.N = ReadInt(r["N"], "N");
    v.M = ReadInt(r["M"], "M");
    v.NZ0 = ReadInt(r["NZ0"], "NZ0");
    v.IERR = ReadInt(r["IERR"], "IERR");
    // For example, N = 3 with M = 2 is rejected, as are N = 1 and any size above 100000000.
    if (v.N < 2 || v.M < v.N || v.N > 100000000 || v.M > 100000000)
      throw BadSession{SessionText::tr("N, M: недопустимые размеры")};
    CurveSource& c = state.curves;
    // The curve source is reset so that no pointer or setting from a previous state survives. Each
    // curve is then pointed at the vectors inside this same state.
    c = CurveSource{};
    c.a = v.a;
    c.b = v.b;
    c.N = v.N;
    c.NZ0 = v.NZ0;
    state.problem = "model";
    // For the model problem the x step follows from the grid: c = 0, d = 1, M = 11 gives HX = 0.1.
    // M ≥ 2 holds here, so the divisor is never zero.
    v.HX = (v.d - v.c) / (static_cast<long double>(v.M) - 1.0L);
    if (r.contains("problem")) {
      // The name must be one FindProblemKind knows, so a session naming a removed problem is
      // refused.
      if (!r["problem"].isString() || FindProblemKind(r["problem"].toString().toStdString()) == nullptr)
        throw BadSession{SessionText::tr("problem: неизвестная задача")};
      state.problem = r["problem"].toString().toStdString();
      v.HX = ReadReal(r["HX"], "HX");
      // Only the model problem's exact solution is drawn as a function.
      c.z0Set = true;
      c.z0 = nullptr;
    }
    if (ReadVector(r, "Z0", v.N, v.Z0)) c.Z0 = &v.Z0;
    if (ReadVector(r, "Z", v.N, v.Z)) c.Z = &v.Z;
    if (ReadVector(r, "ZG", v.N, state.gauss.ZG)) c.ZG = &state.gauss.ZG;
    // The flags are exactly whether the keys are present. A present key of the wrong length throws
    // instead.
    state.u0Ready = ReadVector(r, "U0", v.M, v.U0);
    state.uReady = ReadVector(r, "U", v.M, v.U);
    // The study's solution vectors are checked against this calculation's N.
    if (r.contains("study")) session.study = ReadStudy(r["study"], v.N);
  } catch (const BadSession& bad) {
    return SessionText::tr("Файл сеанса повреждён: ") + bad.message;
  }
  return QString();
}

QString WriteSessionFile(const QString& path, const QJsonObject& fields, const CalcState* state,
                         bool plotShown, const StudyView* study) {
  // QSaveFile writes to a temporary file and replaces `path` only on commit, so any failure leaves
  // an existing file as it was.
  QSaveFile file(path);
  const QByteArray json = SessionToJson(fields, state, plotShown, study);
  // A short write counts as a failure as well as a failed open or commit.
  if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
    return SessionText::tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
  return QString();
}

QString ReadSessionFile(const QString& path, Session& session) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return SessionText::tr("Не удалось открыть файл %1: %2").arg(path, file.errorString());
  // Files above 2^31 bytes (2 GiB) are refused before they are read into memory.
  if (file.size() > (qint64(1) << 31))
    return SessionText::tr("Файл %1 слишком велик").arg(path);
  const QByteArray json = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return SessionText::tr("Не удалось прочитать файл %1: %2").arg(path, file.errorString());
  const QString message = SessionFromJson(json, session);
  // Parse and content messages get the path in front; the open, size and read messages already
  // name it.
  return message.isEmpty() ? QString() : path + QStringLiteral(": ") + message;
}

QJsonArray SplitterSizesJson(const QList<int>& sizes) {
  QJsonArray a;
  for (int size : sizes) a.append(size);
  return a;
}

bool ReadSplitterSizes(const QJsonValue& value, int count, QList<int>& sizes) {
  // The array must have exactly `count` entries, one per splitter pane.
  if (!value.isArray() || value.toArray().size() != count) return false;
  QList<int> read;
  bool any = false;
  for (const QJsonValue& v : value.toArray()) {
    const double d = v.toDouble(-1.0);
    // Each size must be a whole number from 0 to 100000. For example, 120.5, -1 or "120" makes the
    // whole array invalid.
    if (!v.isDouble() || d < 0.0 || d > 100000.0 || d != std::floor(d)) return false;
    read << static_cast<int>(d);
    any = any || d > 0.0;
  }
  // All-zero sizes are refused, so [0, 0] is rejected while [200, 0] with count 2 is taken.
  // `sizes` is left untouched on any false return.
  if (!any) return false;
  sizes = read;
  return true;
}

}  // namespace solva
