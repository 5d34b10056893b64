// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// For the window's tests: every text a widget tree can show, with where it
// stands, and the ones among them in Cyrillic (a Russian text left in an
// English window). Header-only; only tests include it.
#ifndef SOLVA_UI_VISIBLE_TEXTS_H_
#define SOLVA_UI_VISIBLE_TEXTS_H_

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace solva::testing {

// One text and where it stands: "<class> <objectName>: <what>".
struct VisibleText {
  QString where;
  QString text;
};

namespace visible_texts_detail {

inline QString Where(const QObject* o, const char* what) {
  return QStringLiteral("%1 %2: %3")
      .arg(QLatin1String(o->metaObject()->className()), o->objectName(), QLatin1String(what));
}

inline void Add(std::vector<VisibleText>& out, const QObject* o, const char* what, const QString& text) {
  if (!text.isEmpty()) out.push_back({Where(o, what), text});
}

inline void AddActions(std::vector<VisibleText>& out, const QWidget* w) {
  for (const QAction* a : w->actions()) {
    Add(out, w, "action", a->text());
    Add(out, w, "action tooltip", a->toolTip() == a->text() ? QString() : a->toolTip());
    if (a->menu() != nullptr) AddActions(out, a->menu());
  }
}

inline void AddChart(std::vector<VisibleText>& out, const QChartView* view) {
  const QChart* chart = view->chart();
  if (chart == nullptr) return;
  Add(out, view, "chart title", chart->title());
  for (const QAbstractAxis* axis : chart->axes()) {
    Add(out, view, "axis title", axis->titleText());
    // The whole and the short title, between which the axis switches with
    // the room it has (charts/chart_parts.h).
    Add(out, view, "axis whole title", axis->property("wholeTitle").toString());
    Add(out, view, "axis short title", axis->property("shortTitle").toString());
  }
  for (const QLegendMarker* m : chart->legend()->markers()) Add(out, view, "legend", m->label());
  for (const QAbstractSeries* s : chart->series()) {
    Add(out, view, "series", s->name());
    // The texts shown when the mouse rests on a point (charts::AttachHover).
    for (const QString& hover : s->property("hoverTexts").toStringList()) Add(out, view, "hover", hover);
  }
}

inline void AddTable(std::vector<VisibleText>& out, const QTableWidget* t) {
  for (int c = 0; c < t->columnCount(); ++c) {
    if (const QTableWidgetItem* h = t->horizontalHeaderItem(c)) {
      Add(out, t, "column header", h->text());
      Add(out, t, "column header tooltip", h->toolTip());
    }
  }
  for (int r = 0; r < t->rowCount(); ++r) {
    if (const QTableWidgetItem* h = t->verticalHeaderItem(r)) Add(out, t, "row header", h->text());
    for (int c = 0; c < t->columnCount(); ++c) {
      if (const QTableWidgetItem* item = t->item(r, c)) {
        Add(out, t, "cell", item->text());
        Add(out, t, "cell tooltip", item->toolTip());
      }
    }
  }
}

inline void AddTree(std::vector<VisibleText>& out, const QTreeWidget* t) {
  if (const QTreeWidgetItem* h = t->headerItem())
    for (int c = 0; c < h->columnCount(); ++c) Add(out, t, "column header", h->text(c));
}

}  // namespace visible_texts_detail

// Every text the widget and its descendants can show, hidden ones too (a
// page not on screen, a message label waiting for its message): labels,
// buttons, group box titles, tab texts, combo box items, placeholders,
// table and tree headers and cells, tooltips, window titles, the actions of
// widgets and menus, and of charts the title, the axis titles (whole and
// short), the legend entries, the series names and the points' hover texts.
inline std::vector<VisibleText> VisibleTexts(const QWidget* root) {
  using namespace visible_texts_detail;
  std::vector<VisibleText> out;
  QList<const QWidget*> widgets{root};
  for (const QWidget* w : root->findChildren<const QWidget*>()) widgets << w;
  for (const QWidget* w : widgets) {
    Add(out, w, "tooltip", w->toolTip());
    if (w->isWindow()) Add(out, w, "window title", w->windowTitle());
    AddActions(out, w);
    if (auto* l = qobject_cast<const QLabel*>(w)) Add(out, l, "text", l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) Add(out, b, "text", b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w)) Add(out, g, "title", g->title());
    if (auto* e = qobject_cast<const QLineEdit*>(w)) Add(out, e, "placeholder", e->placeholderText());
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) Add(out, e, "placeholder", e->placeholderText());
    if (auto* t = qobject_cast<const QTabWidget*>(w)) {
      for (int i = 0; i < t->count(); ++i) {
        Add(out, t, "tab", t->tabText(i));
        Add(out, t, "tab tooltip", t->tabToolTip(i));
      }
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
      for (int i = 0; i < c->count(); ++i) Add(out, c, "item", c->itemText(i));
    }
    if (auto* t = qobject_cast<const QTableWidget*>(w)) AddTable(out, t);
    if (auto* t = qobject_cast<const QTreeWidget*>(w)) AddTree(out, t);
    if (auto* v = qobject_cast<const QChartView*>(w)) AddChart(out, v);
    if (auto* m = qobject_cast<const QMenuBar*>(w)) AddActions(out, m);
  }
  return out;
}

// Whether the text holds a Cyrillic letter.
inline bool HasCyrillic(const QString& text) {
  static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  return text.contains(cyrillic);
}

// The texts under root still in Cyrillic once every text of `allowed` is cut
// out of them (texts that come from elsewhere, e.g. the core's names, which
// follow their own language). Longer allowed texts are cut first, so that one
// holding another is cut whole.
inline std::vector<VisibleText> CyrillicTexts(const QWidget* root, QStringList allowed = {}) {
  std::sort(allowed.begin(), allowed.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  std::vector<VisibleText> out;
  for (const VisibleText& t : VisibleTexts(root)) {
    QString rest = t.text;
    for (const QString& a : allowed)
      if (!a.isEmpty()) rest.remove(a);
    if (HasCyrillic(rest)) out.push_back(t);
  }
  return out;
}

}  // namespace solva::testing

#endif  // SOLVA_UI_VISIBLE_TEXTS_H_
