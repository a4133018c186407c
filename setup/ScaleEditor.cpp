/*
 * Implements two bar-chart editors over points of the map image (ParamBlock): sixteen RPM points
 * held as two-byte timer periods, and eight deflection points held as one byte each. Editor holds
 * what both share. It keeps a snapshot for Cancel and unsent changes, switches between key
 * navigation and min/max entry through ScaleMinMaxMode, and turns keys into a stored point through
 * Held_Target, Move_bar and Check_bars. Each editor turns its points into whole numbers (Whole),
 * back into bytes (Store), and into captions and an edit range. The selected bar, the mode and the
 * chart scale live in shared globals that view() reads to lay out the chart each time it is asked.
 */
#include "setup/ScaleEditor.h"

#include "core/CoreState.h"
#include "core/UnitBytes.h"
#include "core/WtsDis.h"
#include "link/Edit.h"
#include "link/LinkState.h"
#include "link/SendRule.h"
#include "mainwin/MainWindow.h"
#include "platform/NumberRules.h"
#include "setup/SetupState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

using NumberRules::Format;

namespace Scale {

namespace {

// An entry as a message shows it: trimmed, and a long one cut short, so that a
// pasted page of digits does not fill the screen.
QString Shortened(const QString& text) {
    // The entry is trimmed before it is measured, so spaces do not count; a 25-character entry
    // shows its first 20 characters followed by "...".
    constexpr qsizetype Longest = 20;
    const QString t = text.trimmed();
    return t.size() > Longest ? t.left(Longest) + QStringLiteral("...") : t;
}

// Used in the "is not a number" messages, so the user sees exactly what was refused, cut short if
// it is long.
QString Quoted(const QString& text) {
    return QLatin1Char('"') + Shortened(text) + QLatin1Char('"');
}

// The number an entry starts with. A number too long for a double is beyond
// every limit: it counts as the largest there is, as any number above the limits
// does.
std::optional<double> Entry_Number(const QString& text) {
    // The fallback below runs only when Leading_Number gives nothing.
    if (const std::optional<double> n = NumberRules::Leading_Number(text))
        return n;
    QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    // QChar::isDigit also accepts the digits of other scripts; the unicode() < 128 test keeps only
    // 0 to 9. A lone sign leaves an empty string and is no number.
    if (t.isEmpty() || !t[0].isDigit() || t[0].unicode() >= 128)
        return std::nullopt;
    // Infinity carries the sign typed, so "-" followed by a long run of digits lies below every
    // minimum and a long run of digits lies above every maximum; each caller then clamps it to its
    // own limits.
    const double huge = std::numeric_limits<double>::infinity();
    return negative ? -huge : huge;
}

// The first two points (counted from 1) that come to the same unit value, with
// what point i shows as the user knows it: "points 1 and 2 both come to period
// 65"; empty when every point has a value of its own.
template <std::size_t N>
QString Repeated_Points(const std::array<int, N>& values,
                        const std::function<QString(std::size_t)>& shown) {
    // Pairs are tried with i rising and then j rising, so the lowest first point wins: values {5,
    // 7, 5, 7} give "points 1 and 3".
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (values[i] == values[j])
                return QStringLiteral("points %1 and %2 both come to %3")
                    .arg(i + 1)
                    .arg(j + 1)
                    .arg(shown(i));
    // Empty means no two points share a value; callers test isEmpty().
    return QString();
}

// The array is taken by value, so sorting does not disturb the caller's order. Sorting puts equal
// values side by side for unique: {3, 1, 3, 2} sorts to {1, 2, 3, 3} and counts 3.
template <std::size_t N> int Distinct_Count(std::array<int, N> values) {
    std::sort(values.begin(), values.end());
    return static_cast<int>(std::unique(values.begin(), values.end()) - values.begin());
}

} // namespace

// 9 and 3 mean page up and page down whether or not they come from the keypad. 2, 8, 4 and 6 act
// as arrows only with the keypad modifier, so the top-row digits stay Other, which Form_KeyDown
// ignores.
Key Key_Of(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool pad = modifiers.testFlag(Qt::KeypadModifier);
    switch (qtKey) {
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_PageUp:
    case Qt::Key_9:
        return Key::PageUp;
    case Qt::Key_PageDown:
    case Qt::Key_3:
        return Key::PageDown;
    case Qt::Key_2:
        return pad ? Key::Down : Key::Other;
    case Qt::Key_8:
        return pad ? Key::Up : Key::Other;
    case Qt::Key_4:
        return pad ? Key::Left : Key::Other;
    case Qt::Key_6:
        return pad ? Key::Right : Key::Other;
    default:
        return Key::Other;
    }
}

// --- what both editors share ---------------------------------------------------

QString Editor::Form_Load() {
    // kept_ is what Unsent and Cancel compare the points with. It is taken at each opening and
    // again after each save.
    kept_ = ImageSnapshot::Take();
    // Until set_bar has shown a bar, the first value key reads the selected point instead of a
    // stale Bar_Value.
    shown_ = false;
    // While no check box has been clicked, view() keeps the min/max controls enabled in either
    // mode.
    designState_ = true;
    view_ = View{};
    // The function kept from the last opening shows as chosen when it is
    // "Min - Max", since the keys are then ignored.
    view_.chkActiveMM = ScaleMinMaxMode == 1;
    // Load_Captions fills the captions and entries from the points; its message is returned unless
    // the no-map message below takes its place.
    const QString told = Load_Captions();
    build_bar();
    // With no map to edit, what the points hold is no map's: that is what to know.
    // (Every key the send rule refuses then is told in the status bar.)
    if (OnlineState == OnlineStates::Offline && SendRule::May_Send() == SendRule::Verdict::NoMap)
        return QStringLiteral("There is no map loaded and no unit on-line: the %1 takes no "
                              "changes until a map is loaded or the unit is on-line.")
            .arg(Title());
    return told;
}

// Checked only by what changes a point (value keys and Apply). Left and Right still move the
// selection while edits are refused.
bool Editor::Admitted() const {
    return !SendRule::Refuses(SendRule::Admit_Edit());
}

// The two boxes are kept opposite. Mode 1 means the min/max entries act and Form_KeyDown ignores
// keys; mode 0 means the keys move bars and Apply does nothing.
void Editor::chkActiveMM_Click(bool checked) {
    designState_ = false;
    ScaleMinMaxMode = checked ? 1 : 0;
    view_.chkActiveMM = checked;
    view_.chkActiveN = !checked;
}

void Editor::chkActiveN_Click(bool checked) {
    designState_ = false;
    ScaleMinMaxMode = checked ? 0 : 1;
    view_.chkActiveN = checked;
    view_.chkActiveMM = !checked;
}

// Focusing an entry switches to min/max mode, so the digits and arrows typed into it do not also
// move bars.
void Editor::Entry_Focused() {
    chkActiveMM_Click(true);
}

// Called after a successful Apply, so the keys move the new points at once.
void Editor::To_Navigation() {
    chkActiveMM_Click(false);
}

// The entries are copied into view_ before they are checked, so a refused entry stays on screen as
// typed for the user to correct.
QString Editor::cmdApply_Click(const QString& minText, const QString& maxText) {
    if (ScaleMinMaxMode == 0)
        return {};
    view_.Input_Min = minText;
    view_.Input_max = maxText;
    return Apply_Entries(minText, maxText);
}

// One label takes the caption as given and the other passes through Axis_Text: the RPM editor
// turns it into a whole number, while the deflection editor leaves it unchanged.
void Editor::Set_Min_Caption(const QString& text) {
    view_.lblMinRpm = text;
    view_.lblRPMmin = Axis_Text(text);
}

void Editor::Set_Max_Caption(const QString& text) {
    view_.lblMaxRpm = text;
    view_.lblRpmMax = Axis_Text(text);
}

// Take_Range must run first: it sets the range that Minimum and Maximum read. With a range of 500
// to 6500 RPM, each RPM is BarArea / 6000 twips high.
void Editor::build_bar() {
    ScaleBarHeight = BarArea;
    // A scale without span (equal ends, a falling scale, an end that gives no
    // value) is drawn flat rather than divided by.
    ScaleTwipsPerUnit = Take_Range() ? BarArea / (Maximum() - Minimum()) : 0.0;
}

// A point with no value shows Value_Text's empty form and leaves Bar_Value at 0; shown_ tells
// Form_KeyDown that Bar_Value now holds the selected point.
void Editor::set_bar() {
    const std::optional<int> value = Whole(ScaleSelBar);
    Bar_Value() = value.value_or(0);
    view_.lblRPM_Now = Value_Text(value);
    view_.markerVisible = true;
    shown_ = true;
}

// The value is read back after it is stored, because storing rounds it: RPM goes through a whole
// timer period and deflection through a byte. So Bar_Value and the label show what the point
// really holds.
void Editor::Move_bar() {
    Store(ScaleSelBar, Target());
    const std::optional<int> value = Whole(ScaleSelBar);
    Bar_Value() = value.value_or(0);
    view_.lblRPM_Now = Value_Text(value);
    Check_bars();
}

// Keeps the points rising, with at least Spacing() between neighbours, measured from the selected
// point: limit = selected - (s - i) * Spacing(). With Spacing() 50, s = 3 and the selected point
// at 2000, point index 5 is raised to at least 2100 and point index 1 is lowered to at most 1900.
void Editor::Check_bars() {
    const int s = ScaleSelBar;
    const int selected = Whole(s).value_or(0);
    bool minMoved = false;
    bool maxMoved = false;
    for (int i = 0; i < Bars(); ++i) {
        const std::optional<int> h = Whole(i);
        const int limit = selected - (s - i) * Spacing();
        // A point that gives no value is out of place wherever it stands.
        if (i > s && (!h || *h < limit)) {
            Store(i, limit);
            maxMoved = maxMoved || i == Bars() - 1;
        } else if (i <= s && (!h || *h > limit)) {
            Store(i, limit);
            minMoved = minMoved || i == 0;
        }
    }
    // The span comes from the first and last points only, so a moved inner point needs no new
    // range here.
    if (!minMoved && !maxMoved)
        return;
    Ends_Moved(minMoved, maxMoved);
    build_bar();
    set_bar();
}

// Value keys are Up, Down, PageUp and PageDown. They set Target() from Bar_Value by a small or big
// step; Left and Right only move ScaleSelBar.
QString Editor::Form_KeyDown(Key key) {
    if (ScaleMinMaxMode == 1 || key == Key::Other)
        return {};
    const bool valueKey = key != Key::Left && key != Key::Right;
    if (valueKey && !Admitted())
        return {};
    const int last = Bars() - 1;
    // Before any bar has been shown, the step starts from the selected point's own value.
    if (valueKey && !shown_)
        Bar_Value() = Whole(std::clamp(ScaleSelBar, 0, last)).value_or(0);
    const int v = Bar_Value();
    switch (key) {
    case Key::Down:
        Target() = v - Small_Step();
        break;
    case Key::Up:
        Target() = v + Small_Step();
        break;
    case Key::PageUp:
        Target() = v + Big_Step();
        break;
    case Key::PageDown:
        Target() = v - Big_Step();
        break;
    case Key::Left:
        --ScaleSelBar;
        break;
    case Key::Right:
        ++ScaleSelBar;
        break;
    case Key::Other:
        break;
    }
    // Target_Low and Target_High bound every target, including the ones First_Bar_Key and
    // Last_Bar_Key later take as an end of the range.
    Target() = std::clamp(Target(), Target_Low(), Target_High());
    if (valueKey) {
        // way is +1 for the up keys and -1 for the down keys; Held_Target may move the target
        // further, so that the stored point really changes.
        const std::optional<int> held =
            Held_Target(Target(), key == Key::Up || key == Key::PageUp ? 1 : -1);
        if (!held)
            return {}; // the bar is at its end that way: nothing changes
        Target() = *held;
    }
    // Left at the first bar and Right at the last one leave the selection where it was.
    ScaleSelBar = std::clamp(ScaleSelBar, 0, last);
    // At an end bar, a Left or Right arrival (selecting) sets the target from that end of the
    // range; a value key instead sets that end of the range to the target.
    if (ScaleSelBar == last)
        Last_Bar_Key(!valueKey);
    else if (ScaleSelBar == 0)
        First_Bar_Key(!valueKey);
    // Moving the selection changes no point: only the newly selected bar's value is shown.
    if (!valueKey) {
        set_bar();
        return {};
    }
    // Move_bar stores the point and pushes its neighbours apart. The chart is then rebuilt because
    // an end point may have changed the span, and Stored redraws the map in the main window.
    Move_bar();
    // The chart follows the stored points at once, a new end included.
    build_bar();
    set_bar();
    Stored();
    return {};
}

// A click outside the bars does nothing. A click inside selects and shows a bar in either mode,
// without changing any value.
void Editor::Image1_Click(int index) {
    if (index < 0 || index >= Bars())
        return;
    ScaleSelBar = index;
    set_bar();
}

// Called after every change to the points, so the main window's map shows them at once.
void Editor::Stored() {
    Main().Redraw_Shown_Map();
}

// A refused edit returns false and leaves *told as it was. A failed Make puts its refusal in *told
// when told is not null. Only a made edit retakes the snapshot, so Unsent turns false and Cancel
// has nothing left to undo.
bool Editor::Save_Values(QString* told) {
    Edit edit(SendKind::Queue);
    if (edit.Refused())
        return false;
    for (const int row : Rows())
        edit.Param_Row_Of_Image(row);
    const EditOutcome written = edit.Make();
    if (!written.made()) {
        if (told)
            *told = QStringLiteral("Nothing was sent: ") + written.refusal + '.';
        return false;
    }
    kept_ = ImageSnapshot::Take();
    Main().Redraw_Shown_Map();
    return true;
}

// Load_Captions would reset the entries to the end points, so the typed text is saved around it;
// its message is dropped.
void Editor::Redraw() {
    // The entries are the user's: they keep what they hold.
    const QString typedMin = view_.Input_Min;
    const QString typedMax = view_.Input_max;
    Load_Captions(); // what it tells was told at the opening
    view_.Input_Min = typedMin;
    view_.Input_max = typedMax;
    build_bar();
    if (shown_)
        set_bar();
}

// Compares every address from First_Address to Last_Address with the snapshot. One differing
// address is enough, and view() enables Apply All on it.
bool Editor::Unsent() const {
    for (int a = First_Address(); a <= Last_Address(); ++a)
        if (ParamBlock[a] != kept_.param[a])
            return true;
    return false;
}

// When nothing differs there is nothing to restore, and the main map is not redrawn.
void Editor::Cancel() {
    if (!Unsent())
        return;
    // Only the points go back from the snapshot: whatever else changed the image
    // meanwhile (a read-out, another window) is not this editor's to undo.
    for (int a = First_Address(); a <= Last_Address(); ++a)
        ParamBlock[a] = kept_.param[a];
    Main().Redraw_Shown_Map();
}

// Recomputed on every call from the globals and the points. A bar is abs(v - minimum) * abs(twips)
// high, clamped to 0..BarArea, with its top at BarArea - height + 240: a minimum of 500, 0.5 twips
// per unit and v = 2500 give a height of 1000 (if BarArea is at least that). Points with no value
// keep a default Bar. The marker uses the signed scale and is clamped to 0..Baseline, so a flat
// chart (scale 0) puts it at BarArea + 225 or at Baseline.
const View& Editor::view() {
    view_.navigationEnabled = ScaleMinMaxMode == 0;
    view_.minMaxEnabled = designState_ || ScaleMinMaxMode == 1;
    view_.applyAllEnabled = Unsent();
    const double minimum = Minimum();
    const double twips = std::fabs(ScaleTwipsPerUnit);
    view_.bars.assign(static_cast<std::size_t>(Bars()), Bar{});
    for (int i = 0; i < Bars(); ++i) {
        const std::optional<double> v = Chart_Value(i);
        if (!v)
            continue;
        // A bar below the minimum is drawn like one above it by the same distance.
        const double height = std::clamp(std::fabs(*v - minimum) * twips, 0.0, double(BarArea));
        view_.bars[static_cast<std::size_t>(i)] = Bar{BarArea - height + 240.0, height};
    }
    const int sel = std::clamp(ScaleSelBar, 0, Bars() - 1);
    view_.markerLeft = BarLeft + BarPitch * sel;
    view_.markerRight = BarLeft + 360 + BarPitch * sel;
    view_.markerY = std::clamp(BarArea - (Bar_Value() - minimum) * ScaleTwipsPerUnit + 225.0, 0.0,
                               double(Baseline));
    return view_;
}

// --- RPM -------------------------------------------------------------------------

QString RpmEditor::Title() const {
    return QStringLiteral("RPM Scale");
}

// Sixteen points of two bytes each take the 32 addresses from Idx_RpmScale to Idx_RpmScale + 31.
int RpmEditor::First_Address() const {
    return Idx_RpmScale;
}
int RpmEditor::Last_Address() const {
    return Idx_RpmScale + 31;
}
// The 32 addresses are saved as two rows that start 16 apart.
std::vector<int> RpmEditor::Rows() const {
    return {Idx_RpmScale, Idx_RpmScale + 16};
}
int& RpmEditor::Bar_Value() {
    return RpmBarValue;
}
int& RpmEditor::Target() {
    return RpmBarTarget;
}

// A point with no usable timer period gives no RPM. The period is turned into RPM for the usable
// cylinder count, so the same bytes show as a different RPM when that count changes.
std::optional<float> RpmEditor::Rpm(int n) {
    const std::optional<int> period = UnitBytes::Break_Point_Period(n);
    if (!period)
        return std::nullopt;
    return UnitBytes::Rpm_Of_Period(*period, UnitBytes::Usable_Cylinders());
}

std::optional<int> RpmEditor::Whole(int i) const {
    const std::optional<float> rpm = Rpm(i);
    if (!rpm)
        return std::nullopt;
    return static_cast<int>(NumberRules::RoundEven(*rpm));
}

// The period is clamped, so any RPM stores: one beyond the unit's reach becomes the shortest or
// the longest period. Point n takes bytes 2n and 2n + 1 of the scale.
void RpmEditor::Clamped_Store(int n, double rpm) {
    const int period = std::clamp(UnitBytes::Period_Of_Rpm(rpm), ShortestPeriod, LongestPeriod);
    UnitBytes::Store_Period(Idx_RpmScale + 2 * n, Idx_RpmScale + 2 * n + 1, period);
}

// Example: ends of 1000 and 7000 RPM give a step of 400, so the points are the periods of 1000,
// 1400, ..., 7000 RPM. The high end is capped at 19999 and the low end raised to LowestEntry; if
// the high end then lies below the low end, it becomes the low end + 150.
std::array<int, 16> RpmEditor::Entry_Periods(float minimum, int maximum) {
    // The fill runs between what the clamped ends read back: an end beyond what a
    // period can hold is where the scale starts or stops.
    const int cylinders = UnitBytes::Usable_Cylinders();
    const auto end = [cylinders](double rpm) {
        return UnitBytes::Rpm_Of_Period(
            std::clamp(UnitBytes::Period_Of_Rpm(rpm), ShortestPeriod, LongestPeriod), cylinders);
    };
    float low = end(minimum);
    float high = end(maximum);
    if (high > 19999.0f)
        high = 19999.0f;
    if (low < static_cast<float>(LowestEntry))
        low = static_cast<float>(LowestEntry);
    if (high < low)
        high = low + 150.0f;
    const float step = (high - low) / 15.0f;
    std::array<int, 16> periods{};
    for (int i = 0; i < 16; ++i)
        periods[static_cast<std::size_t>(i)] =
            UnitBytes::Period_Of_Rpm(low + static_cast<float>(i) * step);
    return periods;
}

// Returns the target as it is when its stored period reads back beyond the shown value in the
// key's direction. Otherwise it walks period by period that way (a shorter period for up),
// stopping once the RPM leaves Target_Low..Target_High, and takes the first period whose RPM lies
// beyond the shown one and stores back as that same period. nullopt means no period is left that
// way.
std::optional<int> RpmEditor::Held_Target(int target, int way) const {
    const int bar = std::clamp(ScaleSelBar, 0, Bars() - 1);
    const std::optional<int> now = UnitBytes::Break_Point_Period(bar);
    const std::optional<int> shown = Whole(bar);
    // A point with no value takes any target as a move.
    if (!now || !shown)
        return target;
    const int cylinders = UnitBytes::Usable_Cylinders();
    const auto held = [cylinders](int period) {
        return static_cast<int>(
            NumberRules::RoundEven(UnitBytes::Rpm_Of_Period(period, cylinders)));
    };
    const int stored = std::clamp(UnitBytes::Period_Of_Rpm(target), ShortestPeriod, LongestPeriod);
    if ((held(stored) - *shown) * way > 0)
        return target;
    // High up the scale one period is more RPM than the key's step, and the
    // target rounds to the bar's own period: the step goes to the next period
    // that way, its target the RPM that period shows (which stores as it).
    for (int p = *now - way; p >= ShortestPeriod && p <= LongestPeriod; p -= way) {
        const int rpm = held(p);
        if (rpm < Target_Low() || rpm > Target_High())
            break;
        if ((rpm - *shown) * way > 0 && UnitBytes::Period_Of_Rpm(rpm) == p)
            return rpm;
    }
    return std::nullopt;
}

// value is in RPM and is stored as the nearest clamped period.
void RpmEditor::Store(int i, int value) {
    Clamped_Store(i, value);
}

// RPM above HighestEntry is drawn at HighestEntry, so one high point cannot stretch its bar beyond
// the chart.
std::optional<double> RpmEditor::Chart_Value(int i) const {
    const std::optional<float> rpm = Rpm(i);
    if (!rpm)
        return std::nullopt;
    return std::min(static_cast<double>(*rpm), static_cast<double>(HighestEntry));
}

// When either end has no value the range is left as it was and build_bar draws flat. The maximum
// is rounded to a whole number, while the minimum stays a float.
bool RpmEditor::Take_Range() {
    const std::optional<float> low = Rpm(0);
    const std::optional<float> high = Rpm(15);
    if (!low || !high)
        return false;
    RpmEditRange.maximum = static_cast<int>(NumberRules::RoundEven(*high));
    RpmEditRange.minimum = *low;
    return RpmEditRange.maximum > RpmEditRange.minimum;
}

double RpmEditor::Minimum() const {
    return RpmEditRange.minimum;
}
double RpmEditor::Maximum() const {
    return RpmEditRange.maximum;
}

QString RpmEditor::Value_Text(std::optional<int> value) const {
    return value ? QString::number(*value) : WtsDis::NoValue;
}

// The no-value caption passes unchanged; any other is parsed and shown again as a whole number.
QString RpmEditor::Axis_Text(const QString& caption) const {
    if (caption == WtsDis::NoValue)
        return caption;
    return Format(NumberRules::Val(caption), QStringLiteral("####0"));
}

// The entries start as the end points, or empty when an end has no value. The messages, a bad
// cylinders byte and the points (counted from 1) with no period, are joined with a blank line
// between them; all is well when the result is empty.
QString RpmEditor::Load_Captions() {
    const std::optional<float> low = Rpm(0);
    const std::optional<float> high = Rpm(15);
    view_.lblRPM_Now = QStringLiteral("????"); // no bar shown yet
    Set_Min_Caption(low ? WtsDis::Single_Text(*low) : WtsDis::NoValue);
    Set_Max_Caption(high ? WtsDis::Single_Text(*high) : WtsDis::NoValue);
    view_.Input_Min = low ? Format(*low, QStringLiteral("####0")) : QString();
    view_.Input_max = high ? Format(*high, QStringLiteral("####0")) : QString();

    QStringList told;
    const int cylinders = ParamBlock[Idx_Cylinders];
    if (cylinders < 1 || cylinders > 12)
        told << QStringLiteral("The map's cylinders byte is %1, which is no cylinder count (1 to "
                               "12). The RPM scale is worked out for 4 cylinders; the cylinders "
                               "byte is left as it is.")
                    .arg(cylinders);
    QStringList unusable;
    for (int n = 0; n < 16; ++n)
        if (!Rpm(n))
            unusable << QString::number(n + 1);
    if (!unusable.isEmpty())
        told << QStringLiteral("RPM point(s) %1 of the scale hold no timer period (0, or 32768 "
                               "and above) and show as %2. Move them, or apply a minimum and a "
                               "maximum, to give them one.")
                    .arg(unusable.join(QStringLiteral(", ")), WtsDis::NoValue);
    return told.join(QStringLiteral("\n\n"));
}

// Each check returns its message before anything is stored, in this order: not a number, maximum
// below minimum, equal ends, a flat range in periods, repeated periods. A refused edit then
// returns quietly, after the checks, so a bad entry is still told.
QString RpmEditor::Apply_Entries(const QString& minText, const QString& maxText) {
    const std::optional<double> minEntry = Entry_Number(minText);
    const std::optional<double> maxEntry = Entry_Number(maxText);
    for (const auto& [entry, text] : {std::pair{minEntry, minText}, std::pair{maxEntry, maxText}})
        if (!entry)
            return QStringLiteral("%1 is not a number: type the minimum and the maximum RPM as "
                                  "numbers. Nothing was changed.")
                .arg(Quoted(text));
    // The maximum is capped at HighestEntry and the minimum raised to LowestEntry; an infinite
    // minimum from Entry_Number is shown through its typed text, since it has no digits to print.
    const std::int64_t typedMax = NumberRules::RoundEven(*maxEntry);
    const float typedMin = static_cast<float>(*minEntry);
    const int maximum = static_cast<int>(std::min<std::int64_t>(typedMax, HighestEntry));
    const float minimum = typedMin >= LowestEntry ? typedMin : static_cast<float>(LowestEntry);
    if (static_cast<double>(maximum) < static_cast<double>(minimum))
        return QStringLiteral("The maximum (%1 RPM) is below the minimum (%2 RPM): the RPM curve "
                              "needs to be ascending from minimum to maximum. Nothing was "
                              "changed.")
            .arg(maximum)
            .arg(std::isfinite(minimum) ? WtsDis::Single_Text(minimum) : Shortened(minText));
    if (static_cast<double>(maximum) == static_cast<double>(minimum))
        return QStringLiteral("The minimum and the maximum are both %1 RPM: the scale needs a "
                              "maximum above its minimum. Nothing was changed.")
            .arg(maximum);
    // The ends as the unit holds them: with many cylinders (or few) the whole
    // range can come to one period, the shortest (or the longest) there is, and
    // the scale would be flat.
    const int lowPeriod =
        std::clamp(UnitBytes::Period_Of_Rpm(minimum), ShortestPeriod, LongestPeriod);
    const int highPeriod =
        std::clamp(UnitBytes::Period_Of_Rpm(maximum), ShortestPeriod, LongestPeriod);
    if (highPeriod >= lowPeriod) {
        const int cylinders = UnitBytes::Usable_Cylinders();
        return QStringLiteral("With %1 cylinder(s) the minimum (%2 RPM) and the maximum (%3 RPM) "
                              "both come to %4 RPM (timer period %5): the scale would be flat. "
                              "Type a range the unit can hold (%6 to %7 RPM with %1 "
                              "cylinder(s)). Nothing was changed.")
            .arg(cylinders)
            .arg(WtsDis::Single_Text(minimum))
            .arg(maximum)
            .arg(NumberRules::RoundEven(UnitBytes::Rpm_Of_Period(lowPeriod, cylinders)))
            .arg(lowPeriod)
            .arg(std::max<std::int64_t>(
                LowestEntry,
                NumberRules::RoundEven(UnitBytes::Rpm_Of_Period(LongestPeriod, cylinders))))
            .arg(std::min<std::int64_t>(
                HighestEntry,
                NumberRules::RoundEven(UnitBytes::Rpm_Of_Period(ShortestPeriod, cylinders))));
    }
    // The fill as the unit will hold it: every point needs a period of its own,
    // or two points would stand for one speed.
    const std::array<int, 16> periods = Entry_Periods(minimum, maximum);
    const QString same = Repeated_Points(
        periods, [&](std::size_t i) { return QStringLiteral("period %1").arg(periods[i]); });
    if (!same.isEmpty())
        return QStringLiteral("With %1 cylinder(s) the range %2 to %3 RPM gives the 16 points only "
                              "%4 different timer periods (%5): each point needs a period of its "
                              "own. Type a wider range, or one lower down. Nothing was changed.")
            .arg(UnitBytes::Usable_Cylinders())
            .arg(WtsDis::Single_Text(minimum))
            .arg(maximum)
            .arg(Distinct_Count(periods))
            .arg(same);
    if (!Admitted())
        return {};

    // The captions first show the typed ends; any end that was clamped is then replaced, in its
    // caption and its entry, by the limit it was clamped to.
    To_Navigation();
    Set_Min_Caption(WtsDis::Single_Text(typedMin));
    Set_Max_Caption(QString::number(typedMax));
    if (typedMax > HighestEntry) {
        Set_Max_Caption(QString::number(HighestEntry));
        view_.Input_max = QString::number(HighestEntry);
    }
    if (!(typedMin >= LowestEntry)) {
        Set_Min_Caption(QString::number(LowestEntry));
        view_.Input_Min = QString::number(LowestEntry);
    }
    // The range holds the clamped ends, not the typed ones.
    RpmEditRange = {maximum, minimum};

    // All 16 periods are stored before the chart is rebuilt, so build_bar takes its span from the
    // new first and last points.
    for (int i = 0; i < 16; ++i)
        UnitBytes::Store_Period(Idx_RpmScale + 2 * i, Idx_RpmScale + 2 * i + 1,
                                periods[static_cast<std::size_t>(i)]);
    build_bar();
    Stored();
    return {};
}

// An equal pair of ends is pulled apart by 1 so the span is not zero. build_bar then takes the
// range anew from points 1 and 16 whenever both have a value; the caption keeps the value set
// here.
void RpmEditor::Last_Bar_Key(bool selecting) {
    if (selecting)
        RpmBarTarget = RpmEditRange.maximum;
    else
        RpmEditRange.maximum = RpmBarTarget;
    if (static_cast<double>(RpmEditRange.maximum) == static_cast<double>(RpmEditRange.minimum))
        RpmEditRange.maximum += 1;
    Set_Max_Caption(QString::number(RpmEditRange.maximum));
    build_bar();
    set_bar();
}

// The minimum is rounded for the target but kept as a float in the range.
void RpmEditor::First_Bar_Key(bool selecting) {
    if (selecting)
        RpmBarTarget = static_cast<int>(NumberRules::RoundEven(RpmEditRange.minimum));
    else
        RpmEditRange.minimum = static_cast<float>(RpmBarTarget);
    Set_Min_Caption(Format(RpmEditRange.minimum, QStringLiteral("####0")));
    build_bar();
    set_bar();
}

// After Check_bars has pushed an end point, the range and its caption follow what that point now
// holds; an end with no value leaves both as they were.
void RpmEditor::Ends_Moved(bool minMoved, bool maxMoved) {
    if (minMoved && Rpm(0)) {
        RpmEditRange.minimum = *Rpm(0);
        Set_Min_Caption(Format(RpmEditRange.minimum, QStringLiteral("####0")));
    }
    if (maxMoved && Rpm(15)) {
        RpmEditRange.maximum = static_cast<int>(NumberRules::RoundEven(*Rpm(15)));
        Set_Max_Caption(Format(RpmEditRange.maximum, QStringLiteral("####0")));
    }
}

// --- deflection ------------------------------------------------------------------

QString DeflectionEditor::Title() const {
    return QStringLiteral("Deflection Scale");
}

// Eight points, one address each.
int DeflectionEditor::First_Address() const {
    return Idx_DeflScale;
}
int DeflectionEditor::Last_Address() const {
    return Idx_DeflScale + 7;
}
std::vector<int> DeflectionEditor::Rows() const {
    // The row that holds the points starts at 144: the mode, cylinders, teeth and
    // limit bytes go with them as the image holds them.
    return {Idx_DeflScale & 0xF0};
}
int& DeflectionEditor::Bar_Value() {
    return DeflBarValue;
}
int& DeflectionEditor::Target() {
    return DeflBarTarget;
}

// A byte of 128 shows as "50", and a byte of 1 (0.390625 %) shows as "0.4".
QString DeflectionEditor::Shown(int i) {
    return Format(ParamBlock[Idx_DeflScale + i] / 256.0 * 100.0, QStringLiteral("#0.#"));
}

// Rounded from the shown text, so it always gives a value that matches what the user sees: a byte
// of 1 shows "0.4" and comes to 0.
std::optional<int> DeflectionEditor::Whole(int i) const {
    return static_cast<int>(NumberRules::RoundEven(NumberRules::Val(Shown(i))));
}

// Scaled by 2.56 through NumberRules::Fix and clamped to a byte: 50 % gives 128, and 100 % gives
// 256, stored as 255.
int DeflectionEditor::Byte_Of(int percent) {
    return static_cast<int>(
        std::clamp<std::int64_t>(NumberRules::Fix(percent / 100.0 * 256.0), 0, 255));
}

void DeflectionEditor::Store(int i, int value) {
    ParamBlock[Idx_DeflScale + i] = static_cast<std::int16_t>(Byte_Of(value));
}

std::optional<double> DeflectionEditor::Chart_Value(int i) const {
    return *Whole(i);
}

// Every point has a value here, so the range is always set; false means it does not rise from
// point 1 to point 8.
bool DeflectionEditor::Take_Range() {
    DeflScaleRange = {*Whole(7), *Whole(0)};
    return DeflScaleRange.maximum > DeflScaleRange.minimum;
}

double DeflectionEditor::Minimum() const {
    return DeflScaleRange.minimum;
}
double DeflectionEditor::Maximum() const {
    return DeflScaleRange.maximum;
}

// A value is always given here; a missing one would show as "0 %".
QString DeflectionEditor::Value_Text(std::optional<int> value) const {
    return QString::number(value.value_or(0)) + QStringLiteral(" %");
}

QString DeflectionEditor::Axis_Text(const QString& caption) const {
    return caption;
}

// The entries copy the captions, " %" included; Apply_Entries strips the percent sign again.
QString DeflectionEditor::Load_Captions() {
    view_.lblRPM_Now = QStringLiteral("??.? %"); // no bar shown yet
    Set_Min_Caption(Shown(0) + QStringLiteral(" %"));
    Set_Max_Caption(Shown(7) + QStringLiteral(" %"));
    view_.Input_Min = view_.lblMinRpm;
    view_.Input_max = view_.lblMaxRpm;
    // Opening changes nothing: a falling pair of ends is shown as it is, and drawn flat.
    if (ParamBlock[Idx_DeflScale] > ParamBlock[Idx_DeflScale + 7])
        return QStringLiteral("The deflection scale of the map falls from its first point (%1) "
                              "to its last (%2): the chart is drawn flat. Apply a minimum and a "
                              "maximum to give the scale a rising curve.")
            .arg(view_.lblMinRpm, view_.lblMaxRpm);
    return {};
}

// Any '%' in the text drops its last character, so "50%" reads as 50. The number is then rounded
// to a whole percent.
QString DeflectionEditor::Apply_Entries(const QString& minText, const QString& maxText) {
    // An entry with a percent sign loses its last character; the rest is its number.
    const auto percent = [](QString text) -> std::optional<std::int64_t> {
        if (text.contains('%'))
            text.chop(1);
        const std::optional<double> n = Entry_Number(text);
        if (!n)
            return std::nullopt;
        return NumberRules::RoundEven(*n);
    };
    const std::optional<std::int64_t> minEntry = percent(minText);
    const std::optional<std::int64_t> maxEntry = percent(maxText);
    for (const auto& [entry, text] : {std::pair{minEntry, minText}, std::pair{maxEntry, maxText}})
        if (!entry)
            return QStringLiteral("%1 is not a number: type the minimum and the maximum "
                                  "deflection in percent. Nothing was changed.")
                .arg(Quoted(text));
    // The maximum is capped at 99 and the minimum raised to 1: an entry of 150 works as 99 and an
    // entry of 0 works as 1.
    const int maximum = static_cast<int>(std::clamp<std::int64_t>(*maxEntry, -32768, 99));
    const int minimum = static_cast<int>(std::clamp<std::int64_t>(*minEntry, 1, 32767));
    if (maximum < minimum)
        return QStringLiteral("The maximum (%1 %) is below the minimum (%2 %): the Deflection "
                              "curve needs to be ascending from minimum to maximum. Nothing was "
                              "changed.")
            .arg(maximum)
            .arg(minimum);
    if (maximum == minimum)
        return QStringLiteral("The minimum and the maximum are both %1 %: the scale needs a "
                              "maximum above its minimum. Nothing was changed.")
            .arg(maximum);
    // Eight evenly spaced whole percents: 10 to 80 gives 10, 20, ..., 80. A narrow range repeats:
    // 1 to 3 gives 1, 1, 2, 2, 2, 2, 3, 3, which are bytes 2, 2, 5, ..., so the check below tells
    // "points 1 and 2 both come to 1 %".
    std::array<int, 8> percents{};
    std::array<int, 8> bytes{};
    for (int i = 0; i < 8; ++i) {
        percents[static_cast<std::size_t>(i)] = static_cast<int>(
            NumberRules::RoundEven(static_cast<double>(maximum - minimum) / 7.0 * i + minimum));
        bytes[static_cast<std::size_t>(i)] = Byte_Of(percents[static_cast<std::size_t>(i)]);
    }
    // Every point needs a byte of its own, or two points would stand for one
    // deflection.
    const QString same = Repeated_Points(
        bytes, [&](std::size_t i) { return QString::number(percents[i]) + QStringLiteral(" %"); });
    if (!same.isEmpty())
        return QStringLiteral("The range %1 % to %2 % gives the 8 points only %3 different "
                              "deflections (%4): each point needs a deflection of its own. Type a "
                              "wider range. Nothing was changed.")
            .arg(minimum)
            .arg(maximum)
            .arg(Distinct_Count(bytes))
            .arg(same);
    if (!Admitted())
        return {};

    To_Navigation();
    // The captions show the rounded entries as typed, before the clamping above.
    Set_Min_Caption(QString::number(*minEntry) + '%');
    Set_Max_Caption(QString::number(*maxEntry) + '%');
    // DeflBarTarget ends up holding the last point's percent.
    for (int i = 0; i < 8; ++i) {
        DeflBarTarget = percents[static_cast<std::size_t>(i)];
        Store(i, DeflBarTarget);
    }
    build_bar();
    Stored();
    return {};
}

// An equal pair of ends is pulled apart by 1. build_bar then takes the range anew from points 1
// and 8, while the caption keeps the value set here.
void DeflectionEditor::Last_Bar_Key(bool selecting) {
    if (selecting)
        DeflBarTarget = DeflScaleRange.maximum;
    else
        DeflScaleRange.maximum = DeflBarTarget;
    if (DeflScaleRange.maximum == DeflScaleRange.minimum)
        DeflScaleRange.maximum += 1;
    Set_Max_Caption(QString::number(DeflScaleRange.maximum) + QStringLiteral(" %"));
    build_bar();
    set_bar();
}

void DeflectionEditor::First_Bar_Key(bool selecting) {
    if (selecting)
        DeflBarTarget = DeflScaleRange.minimum;
    else
        DeflScaleRange.minimum = DeflBarTarget;
    Set_Min_Caption(Format(DeflScaleRange.minimum, QStringLiteral("#0.#")) + QStringLiteral(" %"));
    build_bar();
    set_bar();
}

// The captions follow the points an end move left behind: the minimum as shown text, the maximum
// as a whole number.
void DeflectionEditor::Ends_Moved(bool minMoved, bool maxMoved) {
    if (minMoved)
        Set_Min_Caption(Shown(0));
    if (maxMoved)
        Set_Max_Caption(QString::number(*Whole(7)));
}

} // namespace Scale
