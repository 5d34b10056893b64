// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/parampage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <string>

#include "problem/convert.h"
#include "problem/problem.h"
#include "problem/test_problems.h"
#include "run/param_table.h"
#include "run/problems.h"
#include "ui/form_tools.h"

namespace solva {
namespace {

// The rows of gbBegPar: label, caption, field, the field's top as the form
// places it, and the default text of the fields that are not parameters of
// the calculation (the parameters' defaults come from the parameter table).
struct ParamFieldRow {
  const char* label;
  const char* caption;
  const char* field;
  int top;
  const char* text;
};

const ParamFieldRow kParamRows[] = {
    {"lbLimUp", QT_TRANSLATE_NOOP("solva::ParamPage", "Нижний предел интегрирования                               a="), "meLimUp", 16, nullptr},
    {"lbLimDn", QT_TRANSLATE_NOOP("solva::ParamPage", "Верхний предел интегрирования                               b="), "meLimDn", 32, nullptr},
    {"lbLimLf", QT_TRANSLATE_NOOP("solva::ParamPage", "Левая граница                                                             c="), "meLimLf", 56, nullptr},
    {"lbLimRt", QT_TRANSLATE_NOOP("solva::ParamPage", "Правая граница                                                           d="), "meLimRt", 72, nullptr},
    {"lbScoInt", QT_TRANSLATE_NOOP("solva::ParamPage", "Число точек дискретизации интеграла                    n="), "meScoInt", 96, nullptr},
    {"lbScoRig", QT_TRANSLATE_NOOP("solva::ParamPage", "Число точек дискретизации правой части               m="), "meScoRig", 120, nullptr},
    {"lbEpsRig", QT_TRANSLATE_NOOP("solva::ParamPage", "Погрешность задания правой части                        de="), "meEpsRig", 144, nullptr},
    {"lbEpsOpr", QT_TRANSLATE_NOOP("solva::ParamPage", "Погрешность задания оператора                              h="), "meEpsOpr", 160, nullptr},
    {"lbBegPar", QT_TRANSLATE_NOOP("solva::ParamPage", "Начальное значение параметра регуляризации     al="), "meBegPar", 184, nullptr},
    {"lbScoItr", QT_TRANSLATE_NOOP("solva::ParamPage", "Максимум итераций в методе хорд                     imax="), "meScoItr", 208, nullptr},
    {"lbRejim", QT_TRANSLATE_NOOP("solva::ParamPage", "Режим поиска                                                           C1="), "meRejim", 232, nullptr},
    {"lbNevArg", QT_TRANSLATE_NOOP("solva::ParamPage", "Точность минимума невязки по аргументу"), "meNevArg", 256, "0.0"},
    {"lbNevFun", QT_TRANSLATE_NOOP("solva::ParamPage", "Точность минимума невязки по функции"), "meNevFun", 280, "0.0"},
    {"lbBegArg", QT_TRANSLATE_NOOP("solva::ParamPage", "Начальное приближение аргументу"), "meBegArg", 304, "0.0"},
};
constexpr int kRowCount = static_cast<int>(std::size(kParamRows));
constexpr int kFieldWidth = 121, kFieldHeight = 21;
// Spaced rows: the first where the form has it, then one field's height
// and this gap apart.
constexpr int kSpacedGap = 3;

void MarkPartlyRead(QLineEdit* field) {
  const RealReading r = ReadRealText(field->text().toStdString());
  if (r.whole) {
    field->setStyleSheet(QString());
    field->setToolTip(field->property("about").toString());
    field->setProperty("partlyRead", false);
    return;
  }
  field->setStyleSheet(QStringLiteral("QLineEdit { background: #ffe4b5; }"));
  field->setToolTip(ParamPage::tr("используется значение ") + QString::fromStdString(r.shown));
  field->setProperty("partlyRead", true);
}

QString Number(long double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6Lg", x);
  return QString::fromLatin1(text);
}

// Shows whether `field` applies. A field that does not apply is disabled and
// shows `shown` (the value the problem uses, or nothing) with `why` as its
// tooltip; the user's own text is kept and comes back when the field applies
// again, unless the field was given another text meanwhile (a session, the
// defaults).
void ShowApplies(QLineEdit* field, bool applies, const QString& shown, const QString& why) {
  const bool greyed = field->property("greyed").toBool();
  if (!applies) {
    if (!greyed) field->setProperty("userText", field->text());
    field->setProperty("greyed", true);
    field->setProperty("greyedText", shown);
    if (field->text() != shown) {
      const QSignalBlocker quiet(field);
      field->setText(shown);
    }
    // Not read, so neither refused nor read in part.
    field->setStyleSheet(QString());
    field->setProperty("partlyRead", false);
    field->setToolTip(why);
    field->setEnabled(false);
    return;
  }
  if (greyed) {
    field->setProperty("greyed", false);
    field->setToolTip(field->property("about").toString());
    field->setEnabled(true);
    if (field->text() == field->property("greyedText").toString())
      field->setText(field->property("userText").toString());
  }
  field->setEnabled(true);
}

}  // namespace

ParamPage::ParamPage(QWidget* parent) : QWidget(parent) {
  setObjectName("tsParamSet");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* gbListSet = new QGroupBox(tr("Списки выбора"), this);
  gbListSet->setObjectName("gbListSet");
  gbListSet->setFixedHeight(73);
  // The lists stand at 128 unless a caption needs more room in this font.
  const QString methodCaption = tr("Метод регуляризации");
  const QString equatCaption = tr("Точное решение    z(s)=");
  const int listLeft = std::max({128, 8 + CaptionWidth(fontMetrics(), methodCaption) + 6,
                                 8 + CaptionWidth(fontMetrics(), equatCaption) + 6});
  MakeLabel(gbListSet, "lbMethod", methodCaption, 8, 20);
  cbMethod_ = new QComboBox(gbListSet);
  cbMethod_->setObjectName("cbMethod");
  cbMethod_->setGeometry(listLeft, 16, 273, 21);
  cbMethod_->setMaxVisibleItems(16);
  cbMethod_->addItem(tr("Уравнение Эйлера"));
  cbMethod_->addItem(tr("Сопряжённые градиенты"));
  MakeRowCaption(gbListSet, "lbEquatS", equatCaption, 8, 44, listLeft - 3);
  cbEquatS_ = new QComboBox(gbListSet);
  cbEquatS_->setObjectName("cbEquatS");
  cbEquatS_->setGeometry(listLeft, 40, 273, 21);
  gbListSet->setMinimumWidth(listLeft + 273 + 8);
  cbEquatS_->setMaxVisibleItems(16);
  for (const char* text : kExactSolutionTexts) cbEquatS_->addItem(QString::fromUtf8(text));
  column->addWidget(gbListSet);

  gbBegPar_ = new QGroupBox(tr("Начальные параметры"), this);
  gbBegPar_->setObjectName("gbBegPar");
  // The fields stand at 280 unless a caption needs more room in this font.
  for (const ParamFieldRow& r : kParamRows) {
    fieldLeft_ = std::max(fieldLeft_, 8 + CaptionWidth(fontMetrics(), tr(r.caption)) + 6);
  }
  for (const ParamFieldRow& r : kParamRows) {
    MakeRowCaption(gbBegPar_, r.label, tr(r.caption), 8, r.top + 4, fieldLeft_ - 3);
    fields_ << MakeField(gbBegPar_, r.field, DefaultFieldText(r.field, r.text),
                         QRect(fieldLeft_, r.top, kFieldWidth, kFieldHeight));
  }
  PlaceRows();
  column->addWidget(gbBegPar_, 1);

  cbMethod_->setCurrentIndex(0);
  cbEquatS_->setCurrentIndex(0);

  for (QLineEdit* field : fields_) connect(field, &QLineEdit::textChanged, this, &ParamPage::changed);
  // A parameter text that is read only in part is marked as it is typed,
  // with the value that the calculation will use.
  for (const auto& row : kProblemTextRows) {
    QLineEdit* edit = field(QString::fromLatin1(row.control));
    if (edit == nullptr) continue;  // a parameter of another page
    connect(edit, &QLineEdit::textChanged, this, [edit] { MarkPartlyRead(edit); });
  }
  for (QComboBox* list : {cbMethod_, cbEquatS_})
    connect(list, &QComboBox::currentIndexChanged, this, &ParamPage::changed);
  connect(field(QStringLiteral("meScoInt")), &QLineEdit::textChanged, this, &ParamPage::sizeChanged);
}

QLineEdit* ParamPage::field(const QString& name) const {
  for (QLineEdit* f : fields_)
    if (f->objectName() == name) return f;
  return nullptr;
}

void ParamPage::setSpacedFields(bool spaced) {
  if (spaced == spaced_) return;
  spaced_ = spaced;
  PlaceRows();
}

void ParamPage::PlaceRows() {
  for (int i = 0; i < kRowCount; ++i) {
    const ParamFieldRow& r = kParamRows[i];
    const int top = spaced_ ? kParamRows[0].top + i * (kFieldHeight + kSpacedGap) : r.top;
    fields_[i]->move(fieldLeft_, top);
    if (auto* label = gbBegPar_->findChild<QLabel*>(QString::fromLatin1(r.label)))
      label->move(label->x(), top + 4);
  }
  const int lastTop = fields_.last()->y();
  gbBegPar_->setMinimumSize(fieldLeft_ + kFieldWidth + 8, lastTop + kFieldHeight + 8);
}

ParamTexts ParamPage::ReadParamTexts(const ProblemKind& kind) const {
  ParamTexts t;
  // The fields of the page; a parameter without a field here (the study's)
  // keeps its default, which leaves that part off.
  for (const auto& row : kProblemTextRows) {
    if (const QLineEdit* edit = field(QString::fromLatin1(row.control)))
      t.*row.member = edit->text().toStdString();
  }
  for (const auto& row : kProblemChoiceRows)
    t.*row.member = findChild<QComboBox*>(row.control)->currentIndex();
  const ProblemUses& uses = kind.uses;
  const ParamTexts defaults;
  if (!uses.limits) {
    t.a = defaults.a;
    t.b = defaults.b;
    t.c = defaults.c;
    t.d = defaults.d;
  }
  if (!uses.sizes) {
    t.n = defaults.n;
    t.m = defaults.m;
  }
  if (uses.mFollowsN) t.m = t.n;
  if (!uses.exactChoice) t.equation = defaults.equation;
  return t;
}

FieldFit ParamPage::ApplyField(const QString& name, const QJsonValue& value, bool apply,
                               int solutions) {
  // (An index the list has now is taken as well, as it always was.)
  return ApplyPageField(*this, name, value, apply, {},
                        name == cbEquatS_->objectName() ? std::max(solutions, cbEquatS_->count()) : -1);
}

void ParamPage::RestoreDefaults() {
  for (int i = 0; i < kRowCount; ++i)
    fields_[i]->setText(DefaultFieldText(kParamRows[i].field, kParamRows[i].text));
  cbMethod_->setCurrentIndex(0);
  cbEquatS_->setCurrentIndex(0);
}

void ParamPage::ShowProblem(const ProblemKind& k, const CalcState& state) {
  const QString name = QString::fromStdString(k.name);
  QString limitsWhy;
  if (const TestProblemInfo* test = FindTestProblem(k.name)) {
    limitsWhy = tr("Не задаётся: задача %1 сама задаёт свои сетки — середины n равных "
                               "ячеек на s ∈ [%2, %3] и x ∈ [%4, %5].")
                    .arg(name, Number(test->sFrom), Number(test->sTo), Number(test->xFrom),
                         Number(test->xTo));
  } else {
    limitsWhy = tr("Не задаётся: задача %1 сама задаёт свои сетки.").arg(name);
  }
  for (const char* limit : {"meLimUp", "meLimDn", "meLimLf", "meLimRt"})
    ShowApplies(field(QString::fromLatin1(limit)), k.uses.limits, QString(), limitsWhy);
  // Own data: n and m are the files' sizes, known once a run has read them.
  QString n, m;
  QString sizesWhy = tr("Не задаётся: N и M — размеры матрицы из файла (страница "
                                    "«Задача»); они показаны здесь после расчёта.");
  if (state.problem == k.name && state.vars.N >= 2 && !state.report.empty()) {
    n = QString::number(state.vars.N);
    m = QString::number(state.vars.M);
    sizesWhy = tr("Не задаётся: N = %1 и M = %2 — размеры матрицы из файла.").arg(n, m);
  }
  QLineEdit* meScoInt = field(QStringLiteral("meScoInt"));
  QLineEdit* meScoRig = field(QStringLiteral("meScoRig"));
  ShowApplies(meScoInt, k.uses.sizes, n, sizesWhy);
  if (k.uses.sizes && k.uses.mFollowsN) {
    ShowApplies(meScoRig, false, meScoInt->text(),
                tr("m = n: задача %1 квадратная, m следует за n.").arg(name));
  } else {
    ShowApplies(meScoRig, k.uses.sizes, m, sizesWhy);
  }
}

void ParamPage::ShowSolutions(const ProblemKind& k) {
  const int index = cbEquatS_->currentIndex();
  QStringList items;
  for (const std::string& text : k.solutions) items << QString::fromStdString(text);
  if (items.isEmpty()) items << tr("(задаётся на странице «Задача»)");
  bool same = cbEquatS_->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = cbEquatS_->itemText(i) == items[i];
  if (!same) {
    cbEquatS_->clear();
    cbEquatS_->addItems(items);
    cbEquatS_->setCurrentIndex(index >= 0 && index < items.size() ? index : 0);
  }
  cbEquatS_->setEnabled(k.uses.exactChoice);
}

}  // namespace solva
