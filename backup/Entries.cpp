#include "backup/Entries.h"

#include "backup/BackupState.h"
#include "backup/frmBackRest.h"
#include "mainwin/frmMain.h"
#include "platform/FormInstance.h"

namespace Backup {

void Show_Backup_Restore(int mode) {
    // A copy under way is never dropped: its window comes to the front as it is.
    if (const frmBackRest* running = FormInstance<frmBackRest>::ifLoaded();
        running != nullptr && running->Copying()) {
        FormInstance<frmBackRest>::open();
        return;
    }
    BackRestMode = mode;
    FormInstance<frmBackRest>::unload();
    FormInstance<frmBackRest>::open();
}

void Wire_Entries(frmMain& main) {
    main.Wire_Entry(main.mnuBackup, [] { Show_Backup_Restore(1); });
    main.Wire_Entry(main.mnuRestore, [] { Show_Backup_Restore(2); });
}

} // namespace Backup
