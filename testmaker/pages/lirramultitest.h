/*
 * Fixes the type of LirraCheckAnswerTest to Multi; a page made without a file passes an empty
 * project path and null element.
 */
#pragma once

#include "testmaker/pages/lirracheckanswertest.h"

class LirraMultiTest : public LirraCheckAnswerTest
{
    Q_OBJECT
public:
    explicit LirraMultiTest(QObject *parent = nullptr)
        : LirraCheckAnswerTest(LirraTestType::Multi, QString(), QDomElement(), parent) {}
    LirraMultiTest(const QString &projectPath, const QDomElement &element, QObject *parent = nullptr)
        : LirraCheckAnswerTest(LirraTestType::Multi, projectPath, element, parent) {}
};
