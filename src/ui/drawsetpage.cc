// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/drawsetpage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <string>

#include "run/param_table.h"
#include "ui/form_tools.h"

namespace solva {
namespace {

// The rows of the drawing-settings group: caption, top, left and right field
// with the default texts of the fields that are not drawing settings.
struct SettingsRow {
  const char* caption;
  int top;
  const char* left;
  const char* leftText;
  const char* right;
  const char* rightText;
};

const SettingsRow kSettingsRows[] = {
    {QT_TRANSLATE_NOOP("solva::DrawSetPage", "Диапазон оси абсцисс"), 24, "edSrXb", nullptr, "edSrXe", nullptr},
    {QT_TRANSLATE_NOOP("solva::DrawSetPage", "Диапазон оси ординат"), 56, "edSrYb", nullptr, "edSrYe", nullptr},
    {QT_TRANSLATE_NOOP("solva::DrawSetPage", "Центр системы координат"), 88, "edSrXc", nullptr, "edSrYc", nullptr},
    {QT_TRANSLATE_NOOP("solva::DrawSetPage", "Шаг числовых значений"), 120, "edSrXs", nullptr, "edSrYs", nullptr},
    {QT_TRANSLATE_NOOP("solva::DrawSetPage", "Количество сегментов подсетки"), 152, "edSgXs", nullptr, "edSgYs", nullptr},
    {QT_TRANSLATE_NOOP("solva::DrawSetPage", "Размеры графич. области (pix)"), 184, "meWkSizeX", "408", "meWkSizeY", "408"},
};

struct CheckRow {
  const char* name;
  int left;
  int top;
  const char* caption;
};

const CheckRow kCheckRows[] = {
    {"cbDrBig", 16, 24, QT_TRANSLATE_NOOP("solva::DrawSetPage", "Крупная сетка")},
    {"cbDrSmall", 16, 56, QT_TRANSLATE_NOOP("solva::DrawSetPage", "Мелкая сетка")},
    {"cbDrAxis", 16, 88, QT_TRANSLATE_NOOP("solva::DrawSetPage", "Оси координат")},
    {"cbDrNumb", 16, 120, QT_TRANSLATE_NOOP("solva::DrawSetPage", "Числовые значения")},
    {"cbDrExact", 200, 24, QT_TRANSLATE_NOOP("solva::DrawSetPage", "Точное решение")},
    {"cbDrApprox", 200, 56, QT_TRANSLATE_NOOP("solva::DrawSetPage", "Полученное решение")},
    {"cbDrGauss", 200, 88, QT_TRANSLATE_NOOP("solva::DrawSetPage", "Решение по Гауссу")},
    {"cbClipGa", 200, 120, QT_TRANSLATE_NOOP("solva::DrawSetPage", "Вписывать график решения")},
};

}  // namespace

DrawSetPage::DrawSetPage(QWidget* parent) : QWidget(parent) {
  setObjectName("tsDrawSet");

  auto* gbDrParam = new QGroupBox(tr("Графическая область"), this);
  gbDrParam->setObjectName("gbDrParam");
  // The fields stand at 200 and 296 unless a caption needs more room.
  int leftField = 200;
  for (const SettingsRow& r : kSettingsRows) {
    leftField = std::max(leftField, 16 + CaptionWidth(fontMetrics(), tr(r.caption)) + 6);
  }
  const int rightField = leftField + 96;
  gbDrParam->setGeometry(8, 8, std::max(393, rightField + 81 + 16), 221);
  int labelNumber = 1;
  for (const SettingsRow& r : kSettingsRows) {
    bool sizeRow = std::string(r.left) == "meWkSizeX";
    std::string labelName = "Label" + std::to_string(labelNumber++);
    // The captions stand at their fields' tops (the size row's four pixels
    // lower); here they are as high as the field, the text centred beside it.
    QLabel* label = MakeLabel(gbDrParam, labelName.c_str(), tr(r.caption), 16,
                              sizeRow ? r.top + 4 : r.top);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->resize(label->width(), sizeRow ? 21 - 8 : 21);
    QLineEdit* left = MakeField(gbDrParam, r.left, DefaultFieldText(r.left, r.leftText),
                                QRect(leftField, r.top, 81, 21));
    QLineEdit* right = MakeField(gbDrParam, r.right, DefaultFieldText(r.right, r.rightText),
                                 QRect(rightField, r.top, 81, 21));
    if (sizeRow) {
      left->setEnabled(false);
      right->setEnabled(false);
      meWkSizeX_ = left;
      meWkSizeY_ = right;
    }
  }

  auto* gbWhatDraw = new QGroupBox(tr("Прорисовывать"), this);
  gbWhatDraw->setObjectName("gbWhatDraw");
  gbWhatDraw->setGeometry(8, 240, gbDrParam->width(), 161);
  for (const CheckRow& r : kCheckRows) {
    auto* box = new QCheckBox(tr(r.caption), gbWhatDraw);
    box->setObjectName(r.name);
    box->move(r.left, r.top);
    box->adjustSize();
    box->setChecked(DefaultChecked(r.name));
  }
  MakeLabel(gbWhatDraw, "lbClipGa", tr("методом Гаусса в окно"), 224, 136);
  setMinimumSize(gbDrParam->geometry().right() + 8, gbWhatDraw->geometry().bottom() + 8);

  for (const auto& row : kDrawTextRows)
    connect(findChild<QLineEdit*>(row.control), &QLineEdit::textChanged, this, &DrawSetPage::changed);
  for (const auto& row : kDrawFlagRows)
    connect(findChild<QCheckBox*>(row.control), &QCheckBox::toggled, this, &DrawSetPage::changed);
}

DrawSettingsTexts DrawSetPage::ReadSettings() const {
  DrawSettingsTexts t;
  for (const auto& row : kDrawTextRows)
    t.*row.member = findChild<QLineEdit*>(row.control)->text().toStdString();
  return t;
}

DrawFlags DrawSetPage::ReadFlags() const {
  DrawFlags f;
  for (const auto& row : kDrawFlagRows) f.*row.member = findChild<QCheckBox*>(row.control)->isChecked();
  return f;
}

void DrawSetPage::ShowSettings(const DrawSettingsTexts& settings) {
  for (const auto& row : kDrawTextRows) {
    auto* field = findChild<QLineEdit*>(row.control);
    const QString text = QString::fromStdString(settings.*row.member);
    if (field->text() == text) continue;
    const QSignalBlocker quiet(field);
    field->setText(text);
  }
}

void DrawSetPage::ShowAreaSize(long long width, long long height) {
  const QString x = QString::number(width), y = QString::number(height);
  if (meWkSizeX_->text() != x) meWkSizeX_->setText(x);
  if (meWkSizeY_->text() != y) meWkSizeY_->setText(y);
}

bool DrawSetPage::isSizeField(const QObject* field) const {
  return field == meWkSizeX_ || field == meWkSizeY_;
}

QList<const QObject*> DrawSetPage::SizeFields() const { return {meWkSizeX_, meWkSizeY_}; }

void DrawSetPage::RestoreDefaults() {
  for (const SettingsRow& r : kSettingsRows) {
    if (std::string(r.left) == "meWkSizeX") continue;
    findChild<QLineEdit*>(r.left)->setText(DefaultFieldText(r.left, r.leftText));
    findChild<QLineEdit*>(r.right)->setText(DefaultFieldText(r.right, r.rightText));
  }
  for (const CheckRow& r : kCheckRows) findChild<QCheckBox*>(r.name)->setChecked(DefaultChecked(r.name));
}

}  // namespace solva
