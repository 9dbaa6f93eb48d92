#pragma once
// The save-rows-as dialog: the platform's save-file dialog with the save-as types (engine/dialogs/save_as_types.h),
// reached through RPRecordpane::SaveAsDialog.
