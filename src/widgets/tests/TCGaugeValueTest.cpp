/*
 * Checks the gauge's value handling: percentage rounding, clamping of progress to the range, how
 * moving either bound carries progress along, refusal of inverted ranges with their exact
 * messages, the order in which stored properties are applied, and which setters repaint at once.
 * setRange from the support file orders the two range setters so the default 0..100 does not block
 * a case.
 */
#include "GaugeTestSupport.h"

#include "common/Exception.h"

#include <QTest>

#include <gtest/gtest.h>

#include <climits>

namespace {

struct PercentCase
{
    const char *what;
    int32_t minValue;
    int32_t maxValue;
    int32_t progress;
    int32_t percent;
};

TEST(TCGaugeValue, PercentageIsTheWholePercentRoundedDown)
{
    // The expected percentages are whole percents rounded down, e.g. 1 of 0..3 gives 33 and 2
    // gives 66; the last two cases have spans wider than 32 bits, and INT_MAX - 1 over the full
    // int32 span must give 99, not 100.
    const PercentCase cases[] = {
        {"49 of 100", 0, 100, 49, 49},
        {"a third never rounds up", 0, 3, 1, 33},
        {"two thirds never round up", 0, 3, 2, 66},
        {"the maximum alone is 100", 0, 3, 3, 100},
        {"an empty range is 0", 5, 5, 5, 0},
        {"a negative minimum", -100, 100, 0, 50},
        {"a span wider than 32 bits", -2000000000, 2000000000, 0, 50},
        {"one short of the whole span", INT_MIN, INT_MAX, INT_MAX - 1, 99},
    };
    for (const PercentCase &c : cases) {
        TCGauge gauge;
        setRange(gauge, c.minValue, c.maxValue);
        gauge.SetProgress(c.progress);
        EXPECT_EQ(gauge.GetPercentDone(), c.percent) << c.what;
    }
}

TEST(TCGaugeValue, ProgressIsKeptWithinTheRange)
{
    TCGauge gauge;
    EXPECT_EQ(gauge.Progress(), 0);
    // Values outside the range are clamped rather than refused: 150 becomes the maximum 100 and -5
    // the minimum 0.
    gauge.SetProgress(150);
    EXPECT_EQ(gauge.Progress(), 100);
    gauge.SetProgress(-5);
    EXPECT_EQ(gauge.Progress(), 0);
    gauge.SetProgress(40);
    gauge.AddProgress(-50);
    EXPECT_EQ(gauge.Progress(), 0);
    gauge.AddProgress(30);
    EXPECT_EQ(gauge.Progress(), 30);
    // A step past the 32-bit span stays at the maximum instead of wrapping.
    gauge.SetProgress(100);
    // 100 plus INT_MAX would overflow int32; the expected result is still the maximum.
    gauge.AddProgress(INT_MAX);
    EXPECT_EQ(gauge.Progress(), 100);
}

TEST(TCGaugeValue, MovingTheRangeCarriesProgressAlong)
{
    TCGauge gauge;
    gauge.SetProgress(60);
    // Lowering the maximum below the progress pulls it down to 50; raising the minimum to 50 then
    // keeps it at 50, which is now 0 %.
    gauge.SetMaxValue(50);
    EXPECT_EQ(gauge.Progress(), 50);
    gauge.SetMinValue(50);
    EXPECT_EQ(gauge.MinValue(), 50);
    EXPECT_EQ(gauge.Progress(), 50);
    EXPECT_EQ(gauge.GetPercentDone(), 0);

    TCGauge lifted;
    // Raising the minimum lifts the progress from 0 up to it.
    lifted.SetMinValue(100);
    EXPECT_EQ(lifted.Progress(), 100);
}

TEST(TCGaugeValue, AMaximumOfZeroIsIgnored)
{
    TCGauge gauge;
    // Zero is dropped without an error, leaving the default maximum of 100.
    EXPECT_NO_THROW(gauge.SetMaxValue(0));
    EXPECT_EQ(gauge.MaxValue(), 100);
}

struct RangeErrorCase
{
    const char *what;
    void (TCGauge::*setter)(int32_t);
    int32_t value;
    const char *message;
};

TEST(TCGaugeValue, AnInvertedRangeIsRefusedAndChangesNothing)
{
    // The messages quote the allowed interval: a minimum from -2147483647 up to one below the
    // maximum (99), a maximum from one above the minimum (1) up to INT_MAX.
    const RangeErrorCase cases[] = {
        {"minimum above the maximum", &TCGauge::SetMinValue, 150, "Value must be between -2147483647 and 99"},
        {"maximum below the minimum", &TCGauge::SetMaxValue, -5, "Value must be between 1 and 2147483647"},
    };
    for (const RangeErrorCase &c : cases) {
        TCGauge gauge;
        gauge.SetProgress(42);
        try {
            (gauge.*c.setter)(c.value);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Exception &error) {
            EXPECT_STREQ(error.what(), c.message) << c.what;
        }
        // A refused setter must leave range and progress exactly as they were.
        EXPECT_EQ(gauge.MinValue(), 0) << c.what;
        EXPECT_EQ(gauge.MaxValue(), 100) << c.what;
        EXPECT_EQ(gauge.Progress(), 42) << c.what;
    }
}

TEST(TCGaugeValue, StoredValuesApplyInThePublishedOrder)
{
    TCGauge gauge;
    // Applied as listed, the progress would be clamped to the old maximum.
    gauge.applyStoredProperties({{"Progress", 150}, {"Kind", "gkPie"}, {"MaxValue", 200}});
    EXPECT_EQ(gauge.MaxValue(), 200);
    EXPECT_EQ(gauge.Progress(), 150);
    EXPECT_EQ(gauge.Kind(), TCGauge::gkPie);
}

TEST(TCGaugeValue, AStoredRangeAboveTheDefaultFailsOnTheMinimum)
{
    TCGauge gauge;
    try {
        // The message's bound of 99 shows MinValue is applied while the maximum is still the
        // default 100, that is before MaxValue; the checks below expect neither bound to change.
        gauge.applyStoredProperties({{"MaxValue", 300}, {"MinValue", 150}});
        ADD_FAILURE() << "no error";
    } catch (const Exception &error) {
        EXPECT_STREQ(error.what(), "Value must be between -2147483647 and 99");
    }
    EXPECT_EQ(gauge.MinValue(), 0);
    EXPECT_EQ(gauge.MaxValue(), 100);

    // The same error arrives through Qt's own property access.
    EXPECT_THROW(gauge.setProperty("MinValue", 150), Exception);
    EXPECT_EQ(gauge.MinValue(), 0);
}

TEST(TCGaugeValue, StoredValuesTheGaugeCannotTakeAreRefused)
{
    TCGauge gauge;
    // Align is not a name the gauge knows; the batch is expected to be refused before MaxValue 50
    // takes effect.
    EXPECT_THROW(gauge.applyStoredProperties({{"MaxValue", 50}, {"Align", 1}}), Exception);
    EXPECT_EQ(gauge.MaxValue(), 100) << "nothing applied before the unknown name was found";
    // An unknown enum name is refused too, leaving the kind at its default.
    EXPECT_THROW(gauge.applyStoredProperties({{"Kind", "gkSpiral"}}), Exception);
    EXPECT_EQ(gauge.Kind(), TCGauge::gkHorizontalBar);
}

// Counts the paints that reach a shown gauge.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Returning false lets every event, paints included, still reach the gauge; the filter only
    // counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct RepaintCase
{
    const char *what;
    void (*change)(TCGauge &);
    int paints;
};

TEST(TCGaugeValue, SettersRepaintAtOnceOnlyWhenThePictureChanges)
{
    // Each case starts at 100 of 0..1000, that is 10 %: 105 stays at 10 % and 110 reaches 11 %;
    // SetProgress(-7) clamps to 0 and paints, after which SetProgress(0) changes nothing.
    const RepaintCase cases[] = {
        {"progress within the same percent", [](TCGauge &g) { g.SetProgress(105); }, 0},
        {"progress to the next percent", [](TCGauge &g) { g.SetProgress(110); }, 1},
        {"progress clamped onto itself", [](TCGauge &g) { g.SetProgress(-7); g.SetProgress(0); }, 1},
        {"add within the same percent", [](TCGauge &g) { g.AddProgress(1); }, 1},
        {"add to the next percent", [](TCGauge &g) { g.AddProgress(10); }, 2},
        {"the same maximum again", [](TCGauge &g) { g.SetMaxValue(1000); }, 1},
        {"the same minimum again", [](TCGauge &g) { g.SetMinValue(0); }, 0},
        {"a new minimum", [](TCGauge &g) { g.SetMinValue(1); }, 1},
        {"the same colours, kind, text and frame",
         [](TCGauge &g) {
             g.SetForeColor(clBlack);
             g.SetBackColor(clWhite);
             g.SeTCGaugeKind(TCGauge::gkHorizontalBar);
             g.SetShowText(true);
             g.SetBorderStyle(TCGauge::bsSingle);
         },
         0},
        {"new colours, kind, text and frame",
         [](TCGauge &g) {
             g.SetForeColor(clBlue);
             g.SetBackColor(clSilver);
             g.SeTCGaugeKind(TCGauge::gkPie);
             g.SetShowText(false);
             g.SetBorderStyle(TCGauge::bsNone);
         },
         5},
    };
    for (const RepaintCase &c : cases) {
        TCGauge gauge;
        gauge.SetMaxValue(1000);
        gauge.SetProgress(100);
        gauge.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
        // Draining pending events first keeps the initial exposure paint out of the count.
        QCoreApplication::processEvents();
        PaintCounter counter;
        // The filter is removed before the event loop runs again, so only paints delivered
        // synchronously inside change are counted, not updates scheduled for later.
        gauge.installEventFilter(&counter);
        c.change(gauge);
        gauge.removeEventFilter(&counter);
        EXPECT_EQ(counter.paints, c.paints) << c.what;
    }
    // The progress moved although nothing was painted for it.
    TCGauge gauge;
    gauge.SetMaxValue(1000);
    // The stored progress moves to 105 even though the percentage, and so the picture, stays the
    // same.
    gauge.SetProgress(105);
    EXPECT_EQ(gauge.Progress(), 105);
}

} // namespace
