#include "testmaker/pages/lirramainpage.h"

LirraMainPage::LirraMainPage(QObject *parent)
    : LirraCustomTest(LirraTestType::Main, parent)
{
    LirraCustomTest::setHasAnswer(true);
}

void LirraMainPage::clear()
{
    m_title = FormattedText();
    m_title.font = QFont(QStringLiteral("Calibri"), 48, QFont::Bold);
    m_title.alignment = Qt::AlignHCenter;
    m_title.color = QColor(QStringLiteral("#1F75DE"));
    m_description = FormattedText();
    m_description.font = QFont(QStringLiteral("Calibri"), 24);
    m_description.alignment = Qt::AlignHCenter;
    m_description.color = QColor(QStringLiteral("#949494"));
    LirraCustomTest::clear();
    emit updateContent();
}

void LirraMainPage::setTitle(QString aTitle)
{
    if (m_title.text != aTitle)
        m_title.text = aTitle;
}

void LirraMainPage::setTitleFont(QFont aTitleFont)
{
    if (m_title.font != aTitleFont)
        m_title.font = aTitleFont;
}

void LirraMainPage::setTitleColor(QString aColor)
{
    const QColor color(aColor);
    if (m_title.color != color)
        m_title.color = color;
}

void LirraMainPage::setTitleAligment(int aAligment)
{
    m_title.alignment = aAligment;
}

void LirraMainPage::setDescription(QString aDescription)
{
    if (m_description.text != aDescription)
        m_description.text = aDescription;
}

void LirraMainPage::setDescriptionFont(QFont aDescFont)
{
    if (m_description.font != aDescFont)
        m_description.font = aDescFont;
}

void LirraMainPage::setDescriptionColor(QColor aColor)
{
    m_description.color = aColor;
}

void LirraMainPage::setDescriptionAligment(int aAligment)
{
    m_description.alignment = aAligment;
}

bool LirraMainPage::filled()
{
    return !m_title.text.isEmpty() && !m_description.text.isEmpty();
}

void LirraMainPage::readXml(const QDomElement &aElement)
{
    LirraCustomTest::readXml(aElement);
    formattedtext::read(aElement.firstChildElement(QStringLiteral("test_name")), m_title);
    formattedtext::read(aElement.firstChildElement(QStringLiteral("test_description")), m_description);
    emit updateContent();
}

QDomElement LirraMainPage::writeXml(QDomDocument &aDocument)
{
    QDomElement layer = LirraCustomTest::writeXml(aDocument);
    layer.setAttribute(QStringLiteral("is_main_page"), QStringLiteral("1"));
    QDomElement name = aDocument.createElement(QStringLiteral("test_name"));
    formattedtext::write(name, m_title);
    layer.appendChild(name);
    QDomElement description = aDocument.createElement(QStringLiteral("test_description"));
    formattedtext::write(description, m_description);
    layer.appendChild(description);
    return layer;
}
