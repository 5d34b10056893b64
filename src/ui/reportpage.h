// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_REPORTPAGE_H_
#define SOLVA_UI_REPORTPAGE_H_

#include <QWidget>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace solva {

// The page "Отчет" (tsResult): the calculation's report in the memo
// mmOtchet (group gbOtchet), in a fixed-width font, unwrapped.
class ReportPage : public QWidget {
  Q_OBJECT

 public:
  explicit ReportPage(QWidget* parent = nullptr);

  // Shows the report's lines (none: an empty memo).
  void ShowReport(const std::vector<std::string>& lines);
  QString text() const;

 private:
  QPlainTextEdit* mmOtchet_ = nullptr;
};

}  // namespace solva

#endif  // SOLVA_UI_REPORTPAGE_H_
