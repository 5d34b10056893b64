// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/window_messages.h"

#include <QCoreApplication>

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

// The Russian refusals of the parameters and the fields they concern, by
// the start of the message.
struct Prefix {
  const char* start;
  QStringList fields;
};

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

QString WindowMessage(const QString& coreMessage, QStringList* fields) {
  if (fields != nullptr) fields->clear();
  for (const OptionField& o : kOptionFields) {
    const QString prefix = QString::fromUtf8(o.option) + QStringLiteral(": ");
    if (!coreMessage.startsWith(prefix)) continue;
    if (fields != nullptr) *fields << QString::fromUtf8(o.field);
    return Translated(o.caption) + QStringLiteral(": ") + coreMessage.mid(prefix.size());
  }
  const Prefix kPrefixes[] = {
      {"Число точек дискретизации интеграла", {"meScoInt"}},
      {"Число точек дискретизации правой части", {"meScoRig"}},
      {"Нижний (a) и верхний (b)", {"meLimUp", "meLimDn"}},
      {"Левая (c) и правая (d)", {"meLimLf", "meLimRt"}},
      {"Задача с n=", {"meScoInt", "meScoRig"}},
  };
  for (const Prefix& p : kPrefixes) {
    if (!coreMessage.startsWith(QString::fromUtf8(p.start))) continue;
    if (fields != nullptr) *fields = p.fields;
    return coreMessage;
  }
  return coreMessage;
}

}  // namespace solva
