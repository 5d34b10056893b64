// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/window_messages.h"

#include <QCoreApplication>
#include <QRegularExpression>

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

// The English phrases of the core's refusals and their wording in the window's
// language (translated from the Russian); \1,
// \2 stand for the captured parts.
struct Phrase {
  const char* pattern;
  const char* russian;
};
const Phrase kPhrases[] = {
    {"^'(.*)' is not a whole number from 0 to (\\d+)$", QT_TRANSLATE_NOOP("solva::WindowMessages", "«\\1» — не целое число от 0 до \\2")},
    {"^'(.*)' is not a whole number$", QT_TRANSLATE_NOOP("solva::WindowMessages", "«\\1» — не целое число")},
    {"^'(.*)' is not a valid integer value$", QT_TRANSLATE_NOOP("solva::WindowMessages", "«\\1» — не целое число")},
    {"^'(.*)' is not a number$", QT_TRANSLATE_NOOP("solva::WindowMessages", "«\\1» — не число")},
    {"^ALFA must be a finite number above 0, not (.*)$",
     QT_TRANSLATE_NOOP("solva::WindowMessages", "ALFA должно быть конечным числом больше 0, а не \\1")},
    {"^the range is empty or reversed: (.*) must exceed --study-from (.*)$",
     QT_TRANSLATE_NOOP("solva::WindowMessages", "пустой или обратный диапазон: «до» (\\1) должно быть больше «от» (\\2)")},
    {"^the sweep needs at least 2 points, not (.*)$", QT_TRANSLATE_NOOP("solva::WindowMessages", "нужно не меньше 2 точек, а не \\1")},
    {"^the sweep takes at most (\\d+) points, not (.*)$", QT_TRANSLATE_NOOP("solva::WindowMessages", "не больше \\1 точек, а не \\2")},
    {"^the noise of the right-hand side needs an error level DL above 0, not (.*)$",
     QT_TRANSLATE_NOOP("solva::WindowMessages", "шуму правой части нужна погрешность de больше 0 (на странице параметров), а не \\1")},
    {"^the noise of the operator needs an error level H above 0, not (.*)$",
     QT_TRANSLATE_NOOP("solva::WindowMessages", "шуму оператора нужна погрешность h больше 0 (на странице параметров), а не \\1")},
    {"^the noise of the operator needs --noise-seed$",
     QT_TRANSLATE_NOOP("solva::WindowMessages", "шум в операторе задаётся вместе с шумом в правой части")},
    {"^wants 0 or 1, not '(.*)'$", QT_TRANSLATE_NOOP("solva::WindowMessages", "нужно 0 или 1, а не «\\1»")},
};

// The window's text in its language (the source texts are Russian).
QString Translated(const char* text) { return QCoreApplication::translate("solva::WindowMessages", text); }

QString Russian(const QString& text) {
  for (const Phrase& p : kPhrases) {
    const QRegularExpression re(QString::fromUtf8(p.pattern));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) continue;
    QString out = Translated(p.russian);
    for (int k = m.lastCapturedIndex(); k >= 1; --k)
      out.replace(QStringLiteral("\\%1").arg(k), m.captured(k));
    return out;
  }
  return text;
}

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
    return Translated(o.caption) + QStringLiteral(": ") + Russian(coreMessage.mid(prefix.size()));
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
  return Russian(coreMessage);
}

}  // namespace solva
