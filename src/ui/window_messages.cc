// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/window_messages.h"

#include <QCoreApplication>

#include "problem/messages.h"
#include "study/study_text.h"

namespace solva {
namespace {

// An option of the command line, the field that stands for it in the window
// and the field's caption there.
struct OptionField {
  const char* option;
  const char* field;
  const char* caption;
};
const OptionField kOptionFields[] = {
    {kNoiseSeedOption, "edNoiseSeed", QT_TRANSLATE_NOOP("solva::WindowMessages", "Шум в правой части, seed")},
    {kOperatorNoiseOption, "cbOpNoise", QT_TRANSLATE_NOOP("solva::WindowMessages", "Шум в операторе")},
    {kStudyFromOption, "edStudyFrom", QT_TRANSLATE_NOOP("solva::WindowMessages", "Перебор ALFA «от»")},
    {kStudyToOption, "edStudyTo", QT_TRANSLATE_NOOP("solva::WindowMessages", "Перебор ALFA «до»")},
    {kStudyPointsOption, "edStudyPoints", QT_TRANSLATE_NOOP("solva::WindowMessages", "Перебор ALFA «точек»")},
    {"--kernel", "edKernel", QT_TRANSLATE_NOOP("solva::WindowMessages", "Ядро K(x, s)")},
    {"--solution", "edExact", QT_TRANSLATE_NOOP("solva::WindowMessages", "Точное решение z(s)")},
    {"--rhs", "edRhs", QT_TRANSLATE_NOOP("solva::WindowMessages", "Правая часть u(x)")},
    {"--matrix", "edMatrixFile", QT_TRANSLATE_NOOP("solva::WindowMessages", "Матрица A (M x N)")},
    {"--rhs-file", "edRhsFile", QT_TRANSLATE_NOOP("solva::WindowMessages", "Правая часть U")},
    {"--exact-file", "edExactFile", QT_TRANSLATE_NOOP("solva::WindowMessages", "Точное решение Z0")},
};

// The window's text in its language (the source texts are Russian).
QString Translated(const char* text) { return QCoreApplication::translate("solva::WindowMessages", text); }

// The fields of the parameters page that a refusal naming the core's field
// `option` concerns: a = b is refused as b, c = d as d.
struct ParamField {
  const char* option;
  QStringList fields;
};

// The start of the catalogue's message `key` in the current language, up to
// its first value (%1).
QString StartOf(const char* key) {
  const std::string marked = Say(key, "\x01", "\x01", "\x01", "\x01");
  return QString::fromStdString(marked.substr(0, marked.find('\x01')));
}

}  // namespace

bool FieldOfOption(const QString& option, QString* field, QString* caption) {
  for (const OptionField& o : kOptionFields) {
    if (QString::fromUtf8(o.option) != QStringLiteral("--") + option) continue;
    *field = QString::fromUtf8(o.field);
    *caption = Translated(o.caption);
    return true;
  }
  return false;
}

QString WindowMessage(const QString& coreMessage, QStringList* fields, const QString& option) {
  if (fields != nullptr) fields->clear();
  for (const OptionField& o : kOptionFields) {
    const QString prefix = QString::fromUtf8(o.option) + QStringLiteral(": ");
    if (!coreMessage.startsWith(prefix)) continue;
    if (fields != nullptr) *fields << QString::fromUtf8(o.field);
    return Translated(o.caption) + QStringLiteral(": ") + coreMessage.mid(prefix.size());
  }
  if (fields == nullptr) return coreMessage;
  const ParamField kParamFields[] = {
      {"n", {"meScoInt"}},
      {"m", {"meScoRig"}},
      {"b", {"meLimUp", "meLimDn"}},
      {"d", {"meLimLf", "meLimRt"}},
  };
  for (const ParamField& p : kParamFields) {
    if (option != QLatin1String(p.option)) continue;
    *fields = p.fields;
    return coreMessage;
  }
  // A size refused for its memory names no field: n and m.
  if (coreMessage.startsWith(StartOf("Задача с n=%1, m=%2 требует %3 МБ памяти, а допустимо не более %4 МБ "
                                     "(половина физической памяти): уменьшите n или m")))
    *fields = QStringList{QStringLiteral("meScoInt"), QStringLiteral("meScoRig")};
  return coreMessage;
}

}  // namespace solva
