// SOLVA - regularized solution of Fredholm integral equations of the first
// kind.
#include "ui/table_tools.h"

#include <QCoreApplication>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QSaveFile>
#include <QTableWidget>
#include <algorithm>

namespace solva {

namespace {
// The translation context of this file's texts.
class TableToolsText {
  // Q_DECLARE_TR_FUNCTIONS gives this empty class a static tr() whose context is
  // "solva::TableTools", so every text below is looked up under that context.
  Q_DECLARE_TR_FUNCTIONS(solva::TableTools)
};
}  // namespace

namespace {

// Makes one cell text into one field of a line. Without csv the text is flattened: line breaks and
// the separator become spaces, so a clipboard line keeps its column count ("a\tb" with a tab
// separator gives "a b"). With csv, a text holding no separator, quote or line break goes out as
// it is; otherwise its quotes are doubled and the whole is wrapped in quotes, so say "hi" becomes
// "say ""hi""".
QString Cell(const QString& text, QChar separator, bool csv) {
  if (!csv) {
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    flat.replace(separator, QLatin1Char(' '));
    return flat;
  }
  if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// An empty cell has no item and gives an empty text. The Qt::UserRole value wins only when it
// converts to a non-empty string; otherwise the shown text is used.
QString ItemText(const QTableWidgetItem* item) {
  if (item == nullptr) return QString();
  const QVariant full = item->data(Qt::UserRole);
  return full.isValid() && !full.toString().isEmpty() ? full.toString() : item->text();
}

}  // namespace

// Rows and columns are gathered separately, each without duplicates. A scattered selection
// therefore yields their whole cross product: every cell lying in any chosen row and any chosen
// column, whether selected or not.
QString TableText(const QTableWidget* table, bool selectionOnly, QChar separator, bool csv) {
  QList<int> rows, columns;
  if (selectionOnly) {
    for (const QTableWidgetItem* item : table->selectedItems()) {
      if (!rows.contains(item->row())) rows << item->row();
      if (!columns.contains(item->column())) columns << item->column();
    }
  }
  // This is reached when selectionOnly is false or nothing is selected; every row and column is
  // then taken.
  if (rows.isEmpty()) {
    rows.clear();
    columns.clear();
    for (int r = 0; r < table->rowCount(); ++r) rows << r;
    for (int c = 0; c < table->columnCount(); ++c) columns << c;
  }
  // In the order the reader sees them (a sorted table included).
  std::sort(rows.begin(), rows.end(), [table](int a, int b) {
    // visualRow maps a model row to its place on screen. With model rows 0, 1, 2 shown at places
    // 2, 0, 1, the sorted order is 1, 2, 0.
    return table->visualRow(a) < table->visualRow(b);
  });
  std::sort(columns.begin(), columns.end(), [table](int a, int b) {
    return table->visualColumn(a) < table->visualColumn(b);
  });
  // With a visible row header, each line gets a leading title field, and the header line gets an
  // empty field above those titles to keep the columns aligned.
  const bool rowTitles = table->verticalHeader()->isVisible();
  QStringList line;
  if (rowTitles) line << QString();
  for (int c : columns) {
    const QTableWidgetItem* title = table->horizontalHeaderItem(c);
    // A column without a header item is titled by its 1-based number, so column index 2 becomes
    // "3".
    line << Cell(title != nullptr ? title->text() : QString::number(c + 1), separator, csv);
  }
  // Every line ends with a line break, the last one included.
  QString text = line.join(separator) + QLatin1Char('\n');
  for (int r : rows) {
    line.clear();
    if (rowTitles) {
      const QTableWidgetItem* title = table->verticalHeaderItem(r);
      line << Cell(title != nullptr ? title->text() : QString::number(r + 1), separator, csv);
    }
    // Cells follow the sorted column order, so each value stays under its title.
    for (int c : columns) line << Cell(ItemText(table->item(r, c)), separator, csv);
    text += line.join(separator) + QLatin1Char('\n');
  }
  return text;
}

// QSaveFile writes to a temporary file and replaces `path` only on commit. A failed open, a short
// write or a failed commit leaves any earlier file untouched. The text is written as UTF-8.
QString WriteTableCsv(const QTableWidget* table, const QString& path) {
  QSaveFile file(path);
  const QByteArray bytes = TableText(table, false, QLatin1Char(','), true).toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return TableToolsText::tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
  return QString();
}

// The three actions are children of the table, so they are destroyed with it.
// WidgetWithChildrenShortcut makes their keys work only while the table or a child of it has the
// focus, so several tables in one window do not fight over Ctrl+C.
void AddTableActions(QTableWidget* table, const QString& fileName,
                     std::function<QString(const QString& suggested)> choose,
                     std::function<void(const QString& message)> report) {
  auto* copy = new QAction(TableToolsText::tr("Копировать"), table);
  // Each action's name is built from the table's name: a table named T gives TCopy, TSelectAll and
  // TCsv.
  copy->setObjectName(table->objectName() + QStringLiteral("Copy"));
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // With the table as the context object, the connection ends when the table is destroyed.
  QObject::connect(copy, &QAction::triggered, table, [table] {
    QApplication::clipboard()->setText(TableText(table, true, QLatin1Char('\t'), false));
  });
  auto* all = new QAction(TableToolsText::tr("Выделить всё"), table);
  all->setObjectName(table->objectName() + QStringLiteral("SelectAll"));
  all->setShortcut(QKeySequence::SelectAll);
  all->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(all, &QAction::triggered, table, [table] {
    // A table that selects one cell at a time copies the whole table
    // (Ctrl+A, then Ctrl+C); the others select every cell.
    if (table->selectionMode() == QAbstractItemView::SingleSelection) {
      // With nothing selected, TableText falls back to the whole table, so clearing the selection
      // makes the next copy take everything.
      table->clearSelection();
    } else {
      table->selectAll();
    }
  });
  auto* csv = new QAction(TableToolsText::tr("Экспорт CSV…"), table);
  csv->setObjectName(table->objectName() + QStringLiteral("Csv"));
  // fileName, choose and report are captured by value, so they outlive this call.
  QObject::connect(csv, &QAction::triggered, table, [table, fileName, choose, report] {
    const QString suggested = fileName + QStringLiteral(".csv");
    // An empty path from either the chooser or the dialog means cancel, and nothing is written.
    const QString path = choose ? choose(suggested)
                                : QFileDialog::getSaveFileName(table, TableToolsText::tr("Экспорт CSV"), suggested,
                                                               QStringLiteral("*.csv"));
    if (path.isEmpty()) return;
    const QString message = WriteTableCsv(table, path);
    // An empty message means success; only a failure reaches report or the warning box.
    if (message.isEmpty()) return;
    if (report) {
      report(message);
    } else {
      QMessageBox::warning(table, TableToolsText::tr("Экспорт CSV"), message);
    }
  });
  table->addActions({copy, all, csv});
  // With ActionsContextMenu, the right-click menu lists exactly the table's actions, in the order
  // they were added.
  table->setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace solva
