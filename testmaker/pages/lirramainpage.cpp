/*
 * Holds two formatted texts, title and description, on top of the common page data. The setters
 * store values silently; updateContent is emitted only by clear() and readXml(), which replace
 * everything at once. Reading and writing let the base class handle its part first and then add
 * the two text elements.
 */
#include "testmaker/pages/lirramainpage.h"

// Does not apply the formats set in clear(); until then the texts keep FormattedText's own
// defaults unless a setter or readXml() changes them.
LirraMainPage::LirraMainPage(QObject *parent)
    : LirraCustomTest(LirraTestType::Main, parent)
{
    LirraCustomTest::setHasAnswer(true);
}

// Restores the default look as well as emptying the texts. The signal goes last, so listeners read
// the finished state.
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

void LirraMainPage::setTitle(QString title)
{
    if (m_title.text != title)
        m_title.text = title;
}

void LirraMainPage::setTitleFont(QFont titleFont)
{
    if (m_title.font != titleFont)
        m_title.font = titleFont;
}

void LirraMainPage::setTitleColor(QString colorName)
{
    // Parsed before comparing, so "red" and "#ff0000" count as the same colour.
    const QColor color(colorName);
    if (m_title.color != color)
        m_title.color = color;
}

void LirraMainPage::setTitleAligment(int aligment)
{
    m_title.alignment = aligment;
}

void LirraMainPage::setDescription(QString description)
{
    if (m_description.text != description)
        m_description.text = description;
}

void LirraMainPage::setDescriptionFont(QFont descFont)
{
    if (m_description.font != descFont)
        m_description.font = descFont;
}

void LirraMainPage::setDescriptionColor(QColor color)
{
    m_description.color = color;
}

void LirraMainPage::setDescriptionAligment(int aligment)
{
    m_description.alignment = aligment;
}

bool LirraMainPage::filled()
{
    return !m_title.text.isEmpty() && !m_description.text.isEmpty();
}

// A missing tag makes firstChildElement() return a null element, which is passed on to
// formattedtext::read() as it is.
void LirraMainPage::readXml(const QDomElement &element)
{
    LirraCustomTest::readXml(element);
    formattedtext::read(element.firstChildElement(QStringLiteral("test_name")), m_title);
    formattedtext::read(element.firstChildElement(QStringLiteral("test_description")), m_description);
    emit updateContent();
}

QDomElement LirraMainPage::writeXml(QDomDocument &document)
{
    QDomElement layer = LirraCustomTest::writeXml(document);
    // The base has already built the layer; QDomElement is a handle to a shared node, so what is
    // added here lands in that same layer.
    layer.setAttribute(QStringLiteral("is_main_page"), QStringLiteral("1"));
    QDomElement name = document.createElement(QStringLiteral("test_name"));
    formattedtext::write(name, m_title);
    layer.appendChild(name);
    QDomElement description = document.createElement(QStringLiteral("test_description"));
    formattedtext::write(description, m_description);
    layer.appendChild(description);
    return layer;
}
