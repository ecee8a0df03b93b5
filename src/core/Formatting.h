#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pagora::core {

// The unit written after every price (with its leading blank).
inline const QString kTomanSuffix = QStringLiteral(" \u062A\u0648\u0645\u0627\u0646");

// Thousands separators inside every run of Latin digits, then Persian digits.
// "1234567" → "۱,۲۳۴,۵۶۷", "999" → "۹۹۹".
QString formatmoney(const QString &text);
// formatmoney on the text form of any value.
QString formatMoney(const QVariant &value);
// formatMoney followed by " تومان", the way prices are shown.
QString formatToman(const QVariant &value);
// A comma between every group of three characters from the right; digits stay Latin.
// "1234567" → "1,234,567".
QString formatAmount(const QString &text);

// The text of a transient message: each message followed by one blank, all joined.
QString errorText(const QStringList &messages);

// Writes a number for the reader: at most two decimals (cut, not rounded), every
// character but "." looked up in the translation table, a leading "-" moved to the end.
// A character the table does not know is kept as it is.
QString transNumber(const QString &text, const QHash<QString, QString> &table);
// The same with the Persian digits of the shipped "fa" table.
QString transNumber(const QString &text);

} // namespace pagora::core
