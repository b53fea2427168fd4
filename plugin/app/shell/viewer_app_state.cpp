/*
 * Reaches the application's flags inside the shared record, so ResetAppState also drops what
 * ReadStoredSettings read.
 */
#include "viewer_app_state.h"

#include "app_state.h"
#include "viewer_settings.h"

ViewerAppState& ViewerApp() { return App().app; }

void ReadStoredSettings() {
    ViewerAppState& app = ViewerApp();
    ReadSettingDword("Toolbar State", &app.toolbarState);
    ReadSettingString("Author", app.annotationAuthor, AnnotationAuthorSize);
    ReadSettingDword("Annotation Color", &app.annotationColour);
}
