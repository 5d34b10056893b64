// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/form_tools.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <cstring>

#include "run/param_table.h"

namespace solva {
namespace {

// A caption drawn as its words at the left edge and its symbol at the right.
class PaddedCaption : public QLabel {
 public:
  // Splits the caption at its last run of blanks. For "ab   c=", lastIndexOf finds the pair at
  // index 3 and start walks back to 2, so words_ is "ab" and symbol_ is "c=". MakeRowCaption
  // builds this class only when the caption contains two blanks, so run is never negative.
  PaddedCaption(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    const qsizetype run = caption.lastIndexOf(QStringLiteral("  "));
    qsizetype start = run;
    while (start > 0 && caption[start - 1] == QLatin1Char(' ')) --start;
    words_ = caption.left(start);
    symbol_ = caption.mid(run + 2).trimmed();
  }

 protected:
  // Replaces QLabel's own painting: both parts are drawn across the whole rect, so the padding
  // blanks never reach the screen, while text() still returns the full caption.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), words_, foregroundRole());
    style()->drawItemText(&painter, rect(), Qt::AlignRight | Qt::AlignVCenter, palette(),
                          isEnabled(), symbol_, foregroundRole());
  }

 private:
  QString words_;
  QString symbol_;
};

}  // namespace

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// Measures the caption as it is painted, not as written. "ab   c=" gives run 3, "ab " trimmed to
// "ab" and "  c=" trimmed to "c=", so the width is that of "ab c=".
int CaptionWidth(const QFontMetrics& metrics, const QString& caption) {
  const qsizetype run = caption.lastIndexOf(QStringLiteral("  "));
  if (run < 0) return metrics.horizontalAdvance(caption);
  return metrics.horizontalAdvance(caption.left(run).trimmed() + QLatin1Char(' ') +
                                   caption.mid(run).trimmed());
}

QLabel* MakeRowCaption(QWidget* parent, const char* name, const QString& caption, int left,
                       int top, int right) {
  if (!caption.contains(QStringLiteral("  "))) return MakeLabel(parent, name, caption, left, top);
  auto* label = new PaddedCaption(caption, parent);
  label->setObjectName(name);
  // The width spans left to right, so the symbol's right alignment ends just before right. Only
  // the height comes from sizeHint.
  label->setGeometry(left, top, right - left, label->sizeHint().height());
  return label;
}

// Problem rows are searched before drawing rows, and the first row whose control matches exactly
// wins. A control in neither table opens with `own`.
QString DefaultFieldText(const char* control, const char* own) {
  for (const auto& row : kProblemTextRows)
    if (std::strcmp(row.control, control) == 0) return QString::fromStdString(row.DefaultValue());
  for (const auto& row : kDrawTextRows)
    if (std::strcmp(row.control, control) == 0) return QString::fromStdString(row.DefaultValue());
  return QString::fromUtf8(own);
}

bool DefaultChecked(const char* control) {
  for (const auto& row : kDrawFlagRows)
    if (std::strcmp(row.control, control) == 0) return row.DefaultValue();
  return true;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* field = new QLineEdit(text, parent);
  field->setObjectName(name);
  field->setGeometry(place);
  return field;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QIcon& icon, QRect place) {
  auto* button = new QPushButton(icon, caption, parent);
  button->setObjectName(name);
  button->setIconSize(QSize(16, 16));
  button->setGeometry(place);
  return button;
}

}  // namespace solva
