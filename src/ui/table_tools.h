// SOLVA - regularized solution of Fredholm integral equations of the first
// kind.
#ifndef SOLVA_UI_TABLE_TOOLS_H_
#define SOLVA_UI_TABLE_TOOLS_H_

#include <QString>
#include <functional>

class QTableWidget;

namespace solva {

// The text of a table with its header: the selected cells' rows and
// columns (the whole table when nothing is selected), a line a row, the
// cells separated by `separator`. The first line holds the column titles;
// a table with a visible row header (the methods table: the rules) has its
// titles as the first column. A cell gives its Qt::UserRole text when it
// has one (the rules table keeps its numbers there with 21 digits), else
// the text shown. With `csv` the cells are quoted as CSV wants (a comma, a
// quote or a line break inside: the cell in quotes, quotes doubled).
QString TableText(const QTableWidget* table, bool selectionOnly, QChar separator, bool csv);

// Gives `table` its actions, in its context menu and on their keys while
// the table has the focus: "Копировать" (Ctrl+C: the selection with its
// header, tab-separated, to the clipboard), "Выделить всё" (Ctrl+A) and
// "Экспорт CSV…" (the whole table, written through a temporary file renamed
// into place; the file from `choose`, a failure told by `report`).
void AddTableActions(QTableWidget* table, const QString& fileName,
                     std::function<QString(const QString& suggested)> choose,
                     std::function<void(const QString& message)> report);
// Writes the whole table as CSV to `path`; "" or the message.
QString WriteTableCsv(const QTableWidget* table, const QString& path);

}  // namespace solva

#endif  // SOLVA_UI_TABLE_TOOLS_H_
