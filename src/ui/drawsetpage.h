// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_DRAWSETPAGE_H_
#define SOLVA_UI_DRAWSETPAGE_H_

#include <QWidget>

#include "plot/plot.h"
#include "ui/page_fields.h"

class QLineEdit;

namespace solva {

// The page "Графические параметры" (tsDrawSet): the plot's ranges, centre,
// steps and subgrid (gbDrParam: edSrXb ... edSgYs), the drawing area's
// measured size (meWkSizeX, meWkSizeY: shown, not settings) and what is
// drawn (gbWhatDraw: cbDrBig ... cbClipGa).
class DrawSetPage : public QWidget {
  Q_OBJECT

 public:
  explicit DrawSetPage(QWidget* parent = nullptr);

  DrawSettingsTexts ReadSettings() const;
  DrawFlags ReadFlags() const;
  // Puts `settings` into the fields without a change signal of each field
  // (the window's own fit of the plot, not the user's edit).
  void ShowSettings(const DrawSettingsTexts& settings);
  // The drawing area's size as last measured; only a real change is written.
  void ShowAreaSize(long long width, long long height);
  // Whether `field` is one of the two size fields (not settings).
  bool isSizeField(const QObject* field) const;
  // The session's side: every setting and box by its name (the size fields
  // are no settings: left out, and refused when a session names them).
  void CollectFields(QJsonObject& fields) const { CollectPageFields(*this, fields, SizeFields()); }
  FieldFit ApplyField(const QString& name, const QJsonValue& value, bool apply) {
    return ApplyPageField(*this, name, value, apply, SizeFields());
  }

  // Every setting and box as the window opens.
  void RestoreDefaults();

 signals:
  // A setting's text or a box changed.
  void changed();

 private:
  QList<const QObject*> SizeFields() const;

  QLineEdit* meWkSizeX_ = nullptr;
  QLineEdit* meWkSizeY_ = nullptr;
};

}  // namespace solva

#endif  // SOLVA_UI_DRAWSETPAGE_H_
