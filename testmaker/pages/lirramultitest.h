#pragma once

#include "testmaker/pages/lirracheckanswertest.h"

class LirraMultiTest : public LirraCheckAnswerTest
{
    Q_OBJECT
public:
    explicit LirraMultiTest(QObject *parent = nullptr)
        : LirraCheckAnswerTest(LirraTestType::Multi, QString(), QDomElement(), parent) {}
    LirraMultiTest(const QString &aProjectPath, const QDomElement &aElement, QObject *parent = nullptr)
        : LirraCheckAnswerTest(LirraTestType::Multi, aProjectPath, aElement, parent) {}
};
