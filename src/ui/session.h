// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_SESSION_H_
#define SOLVA_UI_SESSION_H_

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <optional>
#include <string>
#include <vector>

#include "run/docalc.h"
#include "ui/studyrun.h"

namespace solva {

// A saved session: one JSON object
//   "format": "solva-session", "version": 1,
//   "fields":  { control name: text (line edits), index (lists) or bool (check boxes),
//                "noiseStudy": the inputs of the page "Статистика шума"
//                (NoisePage::CollectSettings; absent from older files),
//                "studyLayout": the study page's splitters, {name: [sizes in
//                pixels]} (StudyPage::CollectLayout; absent from older files) },
//   "results": (only after a calculation) {
//       "report": [lines], "plotShown": bool,
//       "a","b","c","d","DL","H","ALFA","HS": real, "N","M","NZ0","IERR": int,
//       "Z0","Z","ZG","U0","U": [reals] (absent when not produced),
//       "study": (only after a study) { "from","to","tolerance": real, "points": int,
//                 "sweep": [point], "rules": [{"rule","status","evaluations": int,
//                 "point": point, "Z": [reals]}] } }
// where a point is an object of the AlfaPoint members (reals, "hasError": bool).
// Every real is a string with 21 significant digits ("%.21Lg"), which reads
// back to the same 80-bit value.
inline constexpr const char* kSessionFormat = "solva-session";
inline constexpr int kSessionVersion = 1;

struct Session {
  QJsonObject fields;
  bool hasResults = false;
  CalcState state;  // vars' scalars and vectors, gauss.ZG, report, curves
  bool plotShown = false;
  std::optional<StudyView> study;
};

// SessionToJson: a session as indented UTF-8 JSON: the fields, and the
// results of `state` (nullptr: none) with its plot flag and study (may be
// nullptr).
QByteArray SessionToJson(const QJsonObject& fields, const CalcState* state, bool plotShown,
                         const StudyView* study);

// SessionFromJson: reads `json` into `session` (its state's curves point at
// its own vectors). Returns "" or a message saying what is wrong; `session`
// is then unspecified.
QString SessionFromJson(const QByteArray& json, Session& session);

// WriteSessionFile / ReadSessionFile: the file through a temporary file
// renamed into place / read whole. "" or a message naming the file.
QString WriteSessionFile(const QString& path, const QJsonObject& fields, const CalcState* state,
                         bool plotShown, const StudyView* study);
QString ReadSessionFile(const QString& path, Session& session);

// A splitter's sizes as the session keeps them (an array of whole pixels),
// and read back: true with `sizes` when `value` is an array of `count`
// integers from 0 to 100000 that are not all 0.
QJsonArray SplitterSizesJson(const QList<int>& sizes);
bool ReadSplitterSizes(const QJsonValue& value, int count, QList<int>& sizes);

}  // namespace solva

#endif  // SOLVA_UI_SESSION_H_
