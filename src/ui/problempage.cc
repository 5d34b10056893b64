// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/problempage.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace solva {
namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* Field(QWidget* parent, const char* name, const QString& hint) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setPlaceholderText(hint);
  return field;
}

}  // namespace

ProblemPage::ProblemPage(QWidget* parent) : QWidget(parent) {
  setObjectName("tsProblem");
  auto* column = new QVBoxLayout(this);

  auto* gbChoice = new QGroupBox(tr("Задача"), this);
  gbChoice->setObjectName("gbProblem");
  auto* choice = new QVBoxLayout(gbChoice);
  cbProblem = new QComboBox(gbChoice);
  cbProblem->setObjectName("cbProblem");
  cbProblem->setMaxVisibleItems(16);
  for (const ProblemKind& k : ProblemKinds())
    cbProblem->addItem(U(k.name) + QStringLiteral(" — ") + U(k.title));
  choice->addWidget(cbProblem);
  lbFormula = new QLabel(gbChoice);
  lbFormula->setObjectName("lbProblemFormula");
  lbFormula->setWordWrap(true);
  lbFormula->setTextInteractionFlags(Qt::TextSelectableByMouse);
  choice->addWidget(lbFormula);
  column->addWidget(gbChoice);

  gbFormulas = new QGroupBox(tr("Свои формулы (задача formula)"), this);
  gbFormulas->setObjectName("gbFormulas");
  auto* formulas = new QFormLayout(gbFormulas);
  edKernel = Field(gbFormulas, "edKernel", tr("например 1/((x-s)^2*100+1)"));
  edExact = Field(gbFormulas, "edExact", tr("например EXP(-(s-0.5)^2/0.06)"));
  edRhs = Field(gbFormulas, "edRhs", tr("вместо точного решения, например exp(-x^2)"));
  formulas->addRow(tr("Ядро K(x, s) ="), edKernel);
  formulas->addRow(tr("Точное решение z(s) ="), edExact);
  formulas->addRow(tr("или правая часть u(x) ="), edRhs);
  auto* syntax = new QLabel(
      tr("+ - * / ^, скобки, x, s, pi, e, exp, ln, log, sqrt, sin, cos, tan, atan, "
                     "sinh, cosh, tanh, abs. Сетки и шаги из a, b, c, d, n, m (формула трапеций)."),
      gbFormulas);
  syntax->setWordWrap(true);
  formulas->addRow(syntax);
  column->addWidget(gbFormulas);

  gbData = new QGroupBox(tr("Свои данные (задача data)"), this);
  gbData->setObjectName("gbData");
  auto* data = new QGridLayout(gbData);
  edMatrixFile = Field(gbData, "edMatrixFile", tr(".npy, Matrix Market или текст"));
  edRhsFile = Field(gbData, "edRhsFile", tr("M значений"));
  edExactFile = Field(gbData, "edExactFile", tr("N значений, не обязательно"));
  const struct {
    const char* caption;
    QLineEdit* field;
    const char* button;
  } rows[] = {{QT_TRANSLATE_NOOP("solva::ProblemPage", "Матрица A (M x N):"), edMatrixFile, "btMatrixFile"},
              {QT_TRANSLATE_NOOP("solva::ProblemPage", "Правая часть U:"), edRhsFile, "btRhsFile"},
              {QT_TRANSLATE_NOOP("solva::ProblemPage", "Точное решение Z0:"), edExactFile, "btExactFile"}};
  int r = 0;
  for (const auto& row : rows) {
    data->addWidget(new QLabel(tr(row.caption), gbData), r, 0);
    data->addWidget(row.field, r, 1);
    auto* button = new QPushButton(tr("Выбрать..."), gbData);
    button->setObjectName(row.button);
    QLineEdit* field = row.field;
    const QString title = tr(row.caption);
    connect(button, &QPushButton::clicked, this, [this, field, title] { browse(field, title); });
    data->addWidget(button, r, 2);
    ++r;
  }
  auto* note = new QLabel(tr("N и M берутся из файлов; шаги сеток для норм — из a, b, c, d "
                                         "и N, M."),
                          gbData);
  note->setWordWrap(true);
  data->addWidget(note, r, 0, 1, 3);
  column->addWidget(gbData);
  column->addStretch(1);

  connect(cbProblem, &QComboBox::currentIndexChanged, this, [this] {
    update();
    emit problemChanged();
  });
  for (QLineEdit* field : {edKernel, edExact, edRhs, edMatrixFile, edRhsFile, edExactFile})
    connect(field, &QLineEdit::textChanged, this, &ProblemPage::problemChanged);
  update();
}

const ProblemKind& ProblemPage::kind() const {
  const int index = cbProblem->currentIndex();
  return ProblemKinds().at(static_cast<std::size_t>(index < 0 ? 0 : index));
}

bool ProblemPage::choose(const std::string& name) {
  const auto& table = ProblemKinds();
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (table[k].name == name) {
      cbProblem->setCurrentIndex(static_cast<int>(k));
      return true;
    }
  }
  return false;
}

void ProblemPage::apply(ParamTexts& t) const {
  const ProblemKind& k = kind();
  t.problem = k.name;
  if (k.uses.formulas) {
    t.kernel = edKernel->text().toStdString();
    t.exact = edExact->text().toStdString();
    t.rhs = edRhs->text().toStdString();
  }
  if (k.uses.files) {
    t.matrix = edMatrixFile->text().toStdString();
    t.rhsFile = edRhsFile->text().toStdString();
    t.exactFile = edExactFile->text().toStdString();
  }
}

void ProblemPage::update() {
  const ProblemKind& k = kind();
  QString text = U(k.formula);
  if (!k.solutions.empty()) {
    text += tr("\nТочные решения: ") + QString::number(k.solutions.size());
    for (std::size_t i = 0; i < k.solutions.size(); ++i)
      text += QStringLiteral("\n  %1: ").arg(i + 1) + U(k.solutions[i]);
  }
  if (!k.sizeRule.empty()) text += tr("\nОграничение на размер: ") + U(k.sizeRule);
  if (k.uses.mFollowsN) text += tr("\nКвадратная задача: m = n.");
  lbFormula->setText(text);
  gbFormulas->setEnabled(k.uses.formulas);
  gbData->setEnabled(k.uses.files);
}

void ProblemPage::browse(QLineEdit* field, const QString& title) {
  const QString start = field->text().isEmpty() ? folder_ : field->text();
  const QString path = QFileDialog::getOpenFileName(
      this, title, start,
      tr("Матрицы (*.npy *.mtx *.txt *.csv *.dat);;Все файлы (*)"));
  if (path.isEmpty()) return;
  folder_ = QFileInfo(path).absolutePath();
  field->setText(path);
}

void ProblemPage::setData(const QString& matrix, const QString& rhs, const QString& exact) {
  edMatrixFile->setText(matrix);
  edRhsFile->setText(rhs);
  edExactFile->setText(exact);
  choose("data");
}

}  // namespace solva
