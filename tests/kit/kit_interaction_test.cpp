/*
 * Runs kit QML views inside a real window and checks how they respond to the pointer. Each test
 * writes one view inline and hosts it through the KitInteraction fixture, which also requires the
 * view to load without warnings. Then the test moves or clicks the mouse and reads the view's
 * properties, child items or grabbed pixels. The table-driven suites share that fixture through
 * gtest value parameters, and each case name becomes the test's name.
 */
#include "KitServices.h"
#include "KitTestSupport.h"
#include "kit/TapRule.h"
#include "kit/Theme.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Imports the kit's static QML plugin so that the module named in each inline view's imports can
// be resolved.
Q_IMPORT_QML_PLUGIN(Zelfor_KitPlugin)

namespace {

// Hosts one kit view, written inline, in a shown 600 by 400 window; it must load without a warning.
class KitInteraction : public ::testing::Test {
protected:
    QQuickItem *host(const QString &body)
    {
        // Makes the engine also look for QML modules at the resource root.
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        // Created before the component is compiled and created, so the final check also covers
        // warnings raised while loading the view.
        WarningCollector collector;
        QQmlComponent component(&m_engine);
        // The kit imports are put in front of the body, and the file URL gives the component a
        // base for relative references.
        component.setData("import QtQuick\nimport Zelfor.Kit\n" + body.toUtf8(),
            QUrl(QStringLiteral("file:///inline.qml")));
        // Resetting deletes the view left by any earlier call, as in the toast test, which hosts
        // twice in one loop.
        m_item.reset(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(m_item) << qPrintable(component.errorString());
        // Callers ASSERT on the result, so a null here stops the test before any property is read.
        if (!m_item)
            return nullptr;
        m_window.resize(600, 400);
        // Parenting to the content item puts the view into the window's scene. The 100,100 offset
        // keeps the point 5,5 off the view, and the Looks cases use that point when nothing should
        // be hovered.
        m_item->setParentItem(m_window.contentItem());
        m_item->setPosition(QPointF(100, 100));
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        EXPECT_TRUE(collector.warnings().isEmpty()) << qPrintable(collector.warnings().join('\n'));
        return m_item.get();
    }

    void click(QQuickItem *item) { QTest::mouseClick(&m_window, Qt::LeftButton, {}, centreOf(item)); }

    // Destruction runs in reverse order of declaration, so the view is deleted before the window
    // and the engine it was made from.
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_item;
};

// fillStyle: 0 raised, 1 raised hover, 2 accent.
const char *const kPillLook = "hover fillStyle borderWidth borderOpacity glowOpacity brightness";
// Like kPillLook, these names are read in order and compared with a case's look string, joined by
// spaces.
const char *const kCardLook = "hover active sheenOpacity darkShadowOpacity";
const char *const kPill = "PillButton { title: \"Play\" }";
const char *const kFocusedPill = "PillButton { title: \"Play\"; focused: true }";
const char *const kPrimaryPill = "PillButton { title: \"Play\"; primary: true }";
const char *const kCard = "Card { width: 200; height: 120; hoverScale: 1.04 }";
const char *const kFocusedCard = "Card { width: 200; height: 120; hoverScale: 1.04; focused: true }";

// One hover case: which view to host, where the pointer rests, which properties to read, what they
// must read and the scale the view must settle on.
struct LookCase {
    const char *name;
    const char *qml;
    bool hovered;
    const char *properties;
    const char *look; // the properties' values
    // Reached by waiting rather than read at once, because the view may get there gradually.
    double scale;
};

class Looks : public KitInteraction, public ::testing::WithParamInterface<LookCase> { };

TEST_P(Looks, FollowPrimaryFocusAndHover)
{
    const LookCase &c = GetParam();
    QQuickItem *item = host(QLatin1String(c.qml));
    ASSERT_TRUE(item);
    // Centre of the view for hovered cases, otherwise a point outside it.
    QTest::mouseMove(&m_window, c.hovered ? centreOf(item) : QPoint(5, 5));
    // Lets the hover events be delivered before the properties are read.
    QCoreApplication::processEvents();
    QStringList look;
    // Each value goes through QVariant::toString, so bools read "true" or "false" and reals print
    // in short form, such as 0.1.
    for (const QString &name : QString::fromLatin1(c.properties).split(' '))
        look.append(item->property(name.toLatin1()).toString());
    EXPECT_EQ(look.join(' '), QLatin1String(c.look));
    EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(item->scale() - c.scale) < 1e-3; }, 10000))
        << item->scale();
}

// In pillFocusWinsBorderOverHover, the focused border (width 2, opacity 1) stays while hovered,
// but fillStyle still follows hover (1) and the scale still grows to 1.03. In
// pillFocusedKeepsScale, focus alone gives the same border but keeps the scale at 1.
INSTANTIATE_TEST_SUITE_P(Views, Looks,
    ::testing::Values(LookCase { "pillResting", kPill, false, kPillLook, "false 0 1 0.1 0 0", 1 },
        LookCase { "pillHovered", kPill, true, kPillLook, "true 1 1 0.2 0 0", 1.03 },
        LookCase { "pillFocusedKeepsScale", kFocusedPill, false, kPillLook, "false 0 2 1 0 0", 1 },
        LookCase { "pillFocusWinsBorderOverHover", kFocusedPill, true, kPillLook, "true 1 2 1 0 0", 1.03 },
        LookCase { "primaryResting", kPrimaryPill, false, kPillLook, "false 2 1 0.25 0.35 0", 1 },
        LookCase {
            "primaryKeepsAccentWhenHovered", kPrimaryPill, true, kPillLook, "true 2 1 0.25 0.55 0.06", 1.03 },
        LookCase { "cardResting", kCard, false, kCardLook, "false false 0 0", 1 },
        LookCase { "cardHoveredWithoutActions", kCard, true, kCardLook, "true true 0.035 0.35", 1.04 },
        LookCase { "cardFocused", kFocusedCard, false, kCardLook, "false true 0 0", 1.04 },
        LookCase { "cardFocusWinsOverHover", kFocusedCard, true, kCardLook, "true true 0 0", 1.04 }),
    [](const auto &info) { return std::string(info.param.name); });

// Whether the card gets a single action and a double action, whether to double click, and how many
// single and double runs are expected in the end.
struct CardClickCase {
    const char *name;
    bool withAction;
    bool withDouble;
    bool doubleClick;
    int singles;
    int doubles;
};

class CardClicks : public KitInteraction, public ::testing::WithParamInterface<CardClickCase> { };

TEST_P(CardClicks, RunTheRightAction)
{
    const CardClickCase &c = GetParam();
    // Either action is a lambda that counts into the card's own property, or null for none.
    QQuickItem *card = host(
        QStringLiteral("Card { property int singles: 0; property int doubles: 0; width: 200; "
                       "height: 120\n action: %1; doubleAction: %2 }")
            .arg(c.withAction ? "() => singles++" : "null", c.withDouble ? "() => doubles++" : "null"));
    ASSERT_TRUE(card);
    // A double click delivers two clicks, the second marked as the double one.
    if (c.doubleClick)
        QTest::mouseDClick(&m_window, Qt::LeftButton, {}, centreOf(card));
    else
        click(card);
    // Double runs are checked right away, with no wait.
    EXPECT_EQ(card->property("doubles").toInt(), c.doubles);
    auto *rule = card->findChild<TapRule *>();
    ASSERT_TRUE(rule);
    // Only a single click on a card that also has a double action is expected to leave the tap
    // pending. For example, singleWaitsOutTheDoubleInterval gives pending true and 0 singles at
    // first, then 1 single later.
    const bool waits = c.withDouble && !c.doubleClick;
    EXPECT_EQ(rule->pending(), waits);
    EXPECT_EQ(card->property("singles").toInt(), waits ? 0 : c.singles);
    // Covers both the delayed single and the cases already settled, up to 10 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->property("singles").toInt() == c.singles; }, 10000));
}

INSTANTIATE_TEST_SUITE_P(Clicks, CardClicks,
    ::testing::Values(CardClickCase { "singleAnswersAtOnce", true, false, false, 1, 0 },
        CardClickCase { "doubleWithoutDoubleActionRunsActionTwice", true, false, true, 2, 0 },
        CardClickCase { "doubleRunsOnlyTheDoubleAction", true, true, true, 0, 1 },
        CardClickCase { "singleWaitsOutTheDoubleInterval", true, true, false, 1, 0 },
        CardClickCase { "withoutActionsNothingRuns", false, false, true, 0, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

// The parameter says whether the message view is given a retry title and action.
class MessageViewAction : public KitInteraction, public ::testing::WithParamInterface<bool> { };

TEST_P(MessageViewAction, RetryShowsOnlyWithAnActionAndAlwaysLooksTheSame)
{
    QQuickItem *view
        = host(QStringLiteral("MessageView { property int retries: 0; width: 500; height: 300; "
                              "icon: \"wifi.slash\"; text: \"Offline\"%1 }")
                   .arg(GetParam() ? "; actionTitle: \"Load again\"; action: () => retries++" : ""));
    ASSERT_TRUE(view);
    auto *retry = view->findChild<QQuickItem *>(QStringLiteral("retryButton"));
    ASSERT_TRUE(retry);
    // The retry button exists in both cases, but it is visible only when there is an action.
    EXPECT_EQ(retry->isVisible(), GetParam());
    if (!GetParam())
        return;
    EXPECT_EQ(retry->property("icon").toString(), QStringLiteral("arrow.clockwise"));
    click(retry);
    EXPECT_EQ(view->property("retries").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Action, MessageViewAction, ::testing::Bool());

struct HeaderCase {
    const char *name;
    bool back;
    bool subtitle;
    bool trailing;
};

// Each case chooses which optional parts the header is built with.
class ScreenHeaderLayout : public KitInteraction, public ::testing::WithParamInterface<HeaderCase> { };

// Where the header's parts overflow it or leave it taller than they are; empty when
// the header is exactly as tall as its tallest part.
QString misfit(QQuickItem *header)
{
    // The header and its parts are compared in scene coordinates, so nesting inside the header's
    // layout does not matter.
    const QRectF box = header->mapRectToScene(header->boundingRect());
    QRectF parts;
    for (const char *name : { "backButton", "title", "subtitle", "trailing" }) {
        auto *item = header->findChild<QQuickItem *>(QLatin1String(name));
        // Missing or hidden parts take no part in the fit.
        if (!item || !item->isVisible())
            continue;
        const QRectF rect = item->mapRectToScene(item->boundingRect());
        // A tolerance of half a pixel absorbs rounding of fractional layout positions.
        if (rect.isEmpty() || rect.top() < box.top() - 0.5 || rect.bottom() > box.bottom() + 0.5)
            return QStringLiteral("%1 outside").arg(QLatin1String(name));
        parts = parts.united(rect);
    }
    // The union of visible parts has to touch both the top and the bottom of the header.
    if (qAbs(parts.top() - box.top()) > 0.5 || qAbs(parts.bottom() - box.bottom()) > 0.5)
        return QStringLiteral("height %1 for parts of %2").arg(box.height()).arg(parts.height());
    return {};
}

// Made before its width is known, as in a screen that is being laid out.
TEST_P(ScreenHeaderLayout, FitsItsPartsAndShowsBackOnlyWithAnAction)
{
    const HeaderCase &c = GetParam();
    QQuickItem *header = host(
        QStringLiteral("ScreenHeader { property int backs: 0; title: \"Favorites\"%1%2%3 }")
            .arg(c.back ? "; backAction: () => backs++" : "", c.subtitle ? "; subtitle: \"3 items\"" : "",
                c.trailing ? "\n PillButton { objectName: \"trailing\"; title: \"Edit\"; height: 36 }" : ""));
    ASSERT_TRUE(header);
    // The width is set only after creation, so the layout must adapt to it.
    header->setWidth(500);
    // Polled because layout can settle over several frames; on a timeout the last misfit is
    // printed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return misfit(header).isEmpty(); }, 10000))
        << qPrintable(misfit(header));
    auto *back = header->findChild<QQuickItem *>(QStringLiteral("backButton"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->isVisible(), c.back);
    // The back button is clicked even when hidden, and a hidden one must not count the click.
    click(back);
    EXPECT_EQ(header->property("backs").toInt(), c.back ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Parts, ScreenHeaderLayout,
    ::testing::Values(HeaderCase { "titleAlone", false, false, false },
        HeaderCase { "withSubtitle", false, true, false }, HeaderCase { "withTrailing", false, false, true },
        HeaderCase { "withBack", true, false, false }, HeaderCase { "withEverything", true, true, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(KitInteraction, ToastShowsAtMostTwoLines)
{
    const char *longText
        = "The playlist could not be refreshed because the provider answered with an error that we "
          "do not know how to read";
    // At width 260 the long text must be truncated and stay under 70 px tall. At 560 the short
    // text must not be truncated and must stay under 50 px.
    for (const auto &[width, text, truncated] :
        { std::tuple { 260, longText, true }, std::tuple { 560, "Refreshed", false } }) {
        QQuickItem *toast = host(QStringLiteral("ToastView { maximumWidth: %1; text: \"%2\" }")
                                     .arg(width)
                                     .arg(QLatin1String(text)));
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->property("truncated").toBool(), truncated) << text;
        EXPECT_LE(toast->width(), width);
        EXPECT_LT(toast->height(), truncated ? 70 : 50);
    }
}

// A button's help shows on the surface colour with white text, not the platform's light tooltip.
TEST_F(KitInteraction, HelpTipWearsTheAppLook)
{
    // The help text is what should open as the tip while the pointer rests on the button.
    QQuickItem *button = host(QStringLiteral("CircleButton { icon: \"magnifyingglass\"; help: \"Search\" }"));
    ASSERT_TRUE(button);
    QObject *tip = button->findChild<QObject *>(QStringLiteral("helpTip"));
    ASSERT_TRUE(tip);
    QTest::mouseMove(&m_window, centreOf(button));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, 10000));
    auto *background = tip->property("background").value<QQuickItem *>();
    ASSERT_TRUE(background);
    // Pixels are sampled 3 px inside the background's left edge at half its height, and that
    // colour must equal the theme's surface.
    const QImage image = m_window.grabWindow();
    const QColor fill
        = image.pixelColor(background->mapToScene(QPointF(3, background->height() / 2)).toPoint());
    EXPECT_EQ(fill, Theme::surface());
    EXPECT_EQ(tip->property("palette").value<QObject *>()->property("toolTipText").value<QColor>(),
        QColor(Qt::white));
}

// The catch-up mark's help shows while the pointer rests on it; the row stays hovered and
// a click on the mark is still the row's click.
TEST_F(KitInteraction, CatchUpMarkShowsItsHelpOverTheRow)
{
    // The row's action counts its clicks, so the test can tell when a click on the mark reaches
    // the row.
    QQuickItem *row = host(QStringLiteral(
        "ChannelRow { property int clicks: 0; width: 420; name: \"Canal+\"; logo: \"\"; num: 1; "
        "catchupDays: 7; favorite: false; playing: false; equalizer: false; focused: false; "
        "action: () => clicks++ }"));
    ASSERT_TRUE(row);
    QQuickItem *mark = itemNamed(row, QStringLiteral("catchupMark"));
    ASSERT_TRUE(mark);
    // The pointer enters the row first and then moves onto the mark, so the row's hover must last
    // through the move.
    QTest::mouseMove(&m_window, centreOf(row));
    QTest::mouseMove(&m_window, centreOf(mark));
    QObject *tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
        // Looked up on each poll, since the tip may not exist until the pointer has rested.
        tip = row->findChild<QObject *>(QStringLiteral("catchupTip"));
        return tip && tip->property("opened").toBool();
        },
        10000));
    EXPECT_EQ(tip->property("text").toString(), u"Catch Up"_qs);
    EXPECT_TRUE(row->property("hover").toBool());
    // The click lands on the mark, and it must still run the row's action once.
    click(mark);
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->property("clicks").toInt() == 1; }, 10000));
}

} // namespace
