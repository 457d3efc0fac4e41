#pragma once

#include <QString>
#include <QVariant>

// The item code ranges of MAVREN.CONFIG_MAVREN, shared by the list's new item and row check,
// the unblock and the copy.

// Whether FAIXA_NUMERICA_ATIVAR is 1: codes come from the ranges instead of the sequence.
bool codeRangesActive();

struct CodeRange {
    QVariant first;
    QVariant last;
    // Both ends included; an end that is Null reads as 0.
    bool contains(qint64 code) const;
    QString firstText() const;
    QString lastText() const;
};

struct CodeRanges {
    CodeRange material; // FAIXA_NUMERICA_SUPRIMENTO_INI / _FIM
    CodeRange service;  // FAIXA_NUMERICA_SERVICO_INI / _FIM
};

// The four range columns, read in one statement.
CodeRanges readCodeRanges();

// One more than the highest item code within the material range (`materials`) or the service
// range, as an integer; the range's first code while it holds no item (Null without a range).
QVariant nextCodeInRange(bool materials);

// A number as the integer the checks compare (0 for Null).
qint64 codeAsInteger(const QVariant& value);
