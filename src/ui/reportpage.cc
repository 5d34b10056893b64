// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/reportpage.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace solva {

ReportPage::ReportPage(QWidget* parent) : QWidget(parent) {
  setObjectName("tsResult");
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  auto* gbOtchet = new QGroupBox(tr("Результаты работы программы"), this);
  gbOtchet->setObjectName("gbOtchet");
  page->addWidget(gbOtchet);
  auto* inside = new QVBoxLayout(gbOtchet);
  inside->setContentsMargins(2, 2, 2, 2);
  mmOtchet_ = new QPlainTextEdit;
  mmOtchet_->setObjectName("mmOtchet");
  mmOtchet_->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmOtchet_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmOtchet_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A fixed-width font, so that the value blocks of the report stand in columns.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPixelSize(12);
  mmOtchet_->setFont(fixed);
  inside->addWidget(mmOtchet_);
}

void ReportPage::ShowReport(const std::vector<std::string>& lines) {
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) text << QString::fromStdString(line);
  mmOtchet_->setPlainText(text.join(QLatin1Char('\n')));
}

QString ReportPage::text() const { return mmOtchet_->toPlainText(); }

}  // namespace solva
