// What the link shows on the main window, and the menus that hand work to it.

#include "core/Caption.h"
#include "core/CoreState.h"
#include "core/DealerSettings.h"
#include "link/LinkHooks.h"
#include "link/LinkState.h"
#include "link/SendRule.h"
#include "link/frmProgress.h"
#include "mainwin/frmMain.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

// Fills the link's hook table with lambdas that capture this, so the link code reaches the main
// window's labels, menus and timer only through them. The hooks are usable only while this window
// lives, and the widgets they touch must already exist.
void frmMain::Fill_Link_Hooks() {
    LinkHooks& h = Hooks();
    // Indices 0 to 2 name the three no-comms labels; any other index is ignored.
    h.SetNoCommsCaption = [this](int i, const QString& caption) {
        if (i >= 0 && i < 3)
            lblNoComms[i]->setText(caption);
    };
    h.SetNoCommsVisible = [this](int i, bool visible) {
        if (i < 0 || i >= 3)
            return;
        // On-line with the unit answering, the status label says so rather
        // than saying nothing.
        if (i == 0 && !visible && OnlineState != OnlineStates::Offline) {
            // When SendRule::Grid_Not_Units() is true the label shows SendRule::NotUnitsState;
            // otherwise it shows the on-line text.
            lblNoComms[0]->setText(SendRule::Grid_Not_Units() ? SendRule::NotUnitsState
                                                              : QStringLiteral("Status: On-Line"));
            visible = true;
        }
        lblNoComms[i]->setVisible(visible);
    };
    h.Comm_Dis_State = [this](bool online) { Comm_Dis_State(online); };
    h.PB_Dis_State = [this](bool playback) { PB_Dis_State(playback); };
    // The two entries are always set opposite, so exactly one of them is checked.
    h.SetOnlineMenus = [this](bool online) {
        mnuOnline->setChecked(online);
        mnuOffline->setChecked(!online);
    };
    // mnuPort is indexed from 1. A port outside 1 to 4 leaves the menus as they are; port 3, for
    // example, checks entry 3 and clears the other three.
    h.CheckPortMenu = [this](int port) {
        if (port < 1 || port > 4)
            return;
        for (int n = 1; n <= 4; ++n)
            mnuPort[n]->setChecked(n == port);
    };
    h.SetNoTuneMenus = [this] {
        mnuLoadNotune->setChecked(true);
        mnuLoadBranding->setChecked(false);
        mnuLoadBrNT->setChecked(false);
        Set_Entry_Enabled(mnuLoadNotune, false);
    };
    // Only an idle timer is started, so a running one is not restarted and its next timeout is not
    // pushed back.
    h.SetPauseEnabled = [this](bool enabled) {
        if (!enabled)
            C_Pause->stop();
        else if (!C_Pause->isActive())
            C_Pause->start();
    };
    h.SetPauseInterval = [this](int ms) { C_Pause->setInterval(ms); };
    h.Main_Caption = [] { WtsGeneral::Refresh_Form_Captions(); };
    frmProgress::Follow(this);

    h.Cursor_Movement = [this] { Cursor_Movement(); };
    h.Plot_Setup = [this] { Plot_Setup(); };
    h.RPM_Bar_movement = [this] { RPM_Bar_movement(); };
    h.Bar_Draw = [this] { Bar_Draw(); };
    h.Text_Values = [this] { Text_Values(); };
    h.Withhold_Readings = [this] { Withhold_Readings(); };
    h.arrange_table = [this] { arrange_table(); };
    h.Set_RPM_Indication_BAR = [this] { Set_RPM_Indication_BAR(); };
    h.Arrange_NoTUNE = [this](bool normal) { Arrange_NoTUNE(normal); };
    // Any tab outside 1 to 3 falls back to tab 1, so SelectTab(5) selects tab 1.
    h.SelectTab = [this](int tab) { Select_Tab(tab >= 1 && tab <= 3 ? tab : 1); };
    // Only map 1 shows as A; every other value shows as B, and the menu checks match the button.
    h.ShowActiveMap = [this](int activeMap) {
        cmdMapAB->setText(activeMap == 1 ? QStringLiteral("A") : QStringLiteral("B"));
        mnuMapA->setChecked(activeMap == 1);
        mnuMapB->setChecked(activeMap != 1);
    };
    h.SetLabel = [this](LinkLabel label, const QString& text) {
        switch (label) {
        case LinkLabel::lblComm:
            lblComm->setText(text);
            break;
        case LinkLabel::lblVersionValue:
            lblVersionValue->setText(text);
            break;
        case LinkLabel::lblRPM_Map:
            lblRPM_Map->setText(text);
            break;
        case LinkLabel::lblRPMShow:
            lblRPMShow->setText(text);
            break;
        case LinkLabel::lblAnalog_Defl:
            lblAnalog_Defl->setText(text);
            break;
        }
    };
    // StatusPanel is indexed from 1, and other panel numbers are dropped. Only the notice panel
    // also gets the text as its tooltip.
    h.SetStatusPanel = [this](int panel, const QString& text) {
        if (panel < 1 || panel > 4)
            return;
        StatusPanel[panel]->setText(text);
        // Panel 1 takes two lines; whatever is longer is shown whole on hovering.
        if (panel == SendRule::NoticePanel)
            StatusPanel[panel]->setToolTip(text);
    };
    SendRule::Show_Panel_Afresh();

    // Offline goes through the window's own handler; the other entries hand their work straight to
    // Link.
    Wire_Entry(mnuOnline, [this] { Link.mnuOnline_Click(); });
    Wire_Entry(mnuOffline, [this] { mnuOffline_Click(); });
    // Each port entry captures its own n, so entry 2 calls mnuPort_Click(2).
    for (int n = 1; n <= 4; ++n)
        Wire_Entry(mnuPort[n], [this, n] { Link.mnuPort_Click(n); });
    Wire_Entry(mnuMapA, [this] { Link.mnuMapA_Click(); });
    Wire_Entry(mnuMapB, [this] { Link.mnuMapB_Click(); });
    Wire_Entry(mnuUpload, [this] { Link.mnuUpload_Click(); });
    Wire_Entry(mnuReset, [this] { Link.mnuReset_Click(); });
    Wire_Button(cmdMapAB, [this] { cmdMapAB_Click(); });
}

// The button shows the active map, so a click switches to the other one: "B" selects map A, and
// anything else selects map B.
void frmMain::cmdMapAB_Click() {
    if (cmdMapAB->text() == QStringLiteral("B"))
        Link.mnuMapA_Click();
    else
        Link.mnuMapB_Click();
}
