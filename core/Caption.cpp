/*
 * Builds window captions from a fixed table keyed by window name and keeps them current.
 * Form_Caption_Text only composes the text. Set_Form_Caption refreshes the shared CaptionOwner and
 * CaptionProduct, applies the text, and tags the widget with its key and title end as dynamic
 * properties. Refresh_Form_Captions re-applies captions only to top-level windows carrying that
 * tag, so a window must go through Set_Form_Caption once before a refresh reaches it.
 */
#include "core/Caption.h"

#include "core/CoreState.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <array>

namespace WtsGeneral {

namespace {

const QString Product = QStringLiteral("KVR6");

struct CaptionEntry {
    const char* key;
    const char* title;
    const char* by; // what joins the title to the owner
};

// The main window's caption has two blanks after "by", all others one; the
// contact window's title keeps its own trailing blank.
constexpr std::array<CaptionEntry, 15> Captions{{
    {"frmMain", "2D Maps", "   by  "},
    {"frmLoadLib", "Load Saved Tune Maps", "   by "},
    {"frmSetup", "Display Setup", "   by "},
    {"frmOptions", "Global Parameter Setup", "   by "},
    {"frmWiring", "Wiring Diagrams", "   by "},
    {"frmDisLibNames", "New Names", "   by "},
    {"frmScaleRPM", "RPM Scale", "   by "},
    {"frmScaleDeflect", "Deflection Scale", "   by "},
    {"frmContact", "Contact ", "   by "},
    {"frmLibEdit", "Edit Map Files", "   by "},
    {"frm3DDrw", "3D Display for ", "   by "},
    {"frmDosCMD", "Help on Dos Commands", "   by "},
    {"frmBackRest_R", "Restore saved map files", "   by "},
    {"frmBackRest_B", "Backup saved map files", "   by "},
    {"frmName", "Contact Deatils", "   by "},
}};

// The window's key and title end as Set_Form_Caption last gave them.
constexpr const char* CaptionKey = "kvr6CaptionKey";
constexpr const char* CaptionEnd = "kvr6CaptionEnd";

} // namespace

std::optional<QString> Form_Caption_Text(const QString& formName, const QString& owner,
                                         const QString& graphTitle, const QString& titleEnd) {
    // The progress window names the product only.
    if (formName == QStringLiteral("frmProgress"))
        return Product + QStringLiteral("Progress");
    // Linear search; the table's keys are distinct, so at most one entry matches.
    for (const CaptionEntry& e : Captions) {
        if (formName != QLatin1String(e.key))
            continue;
        QString title = QString::fromLatin1(e.title);
        // Only the 3-D window puts the map word between its title and titleEnd.
        if (formName == QStringLiteral("frm3DDrw"))
            title += graphTitle;
        title += titleEnd;
        // Example: "frmSetup" with owner "Dealer" gives "KVR6 - Display Setup   by Dealer".
        return Product + QStringLiteral(" - ") + title + QString::fromLatin1(e.by) + owner;
    }
    return std::nullopt;
}

void Set_Form_Caption(QWidget& form, const QString& formName, const QString& titleEnd) {
    CaptionOwner = UserName.isEmpty() ? DealerCompany : UserName;
    CaptionProduct = Product;
    // For an unknown key, the caption and both properties stay as they were.
    if (const auto caption = Form_Caption_Text(formName, CaptionOwner, GraphTitle, titleEnd)) {
        form.setWindowTitle(*caption);
        form.setProperty(CaptionKey, formName);
        form.setProperty(CaptionEnd, titleEnd);
    }
}

void Refresh_Form_Captions() {
    for (QWidget* form : QApplication::topLevelWidgets()) {
        // An untagged window yields an invalid QVariant and is skipped.
        const QVariant key = form->property(CaptionKey);
        if (key.isValid())
            Set_Form_Caption(*form, key.toString(), form->property(CaptionEnd).toString());
    }
}

} // namespace WtsGeneral
