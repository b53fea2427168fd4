// The commands that write the current scene somewhere: Save as (a scene
// file, or an export through a filter), Package (a self-running program)
// and Send by mail (a scene file or package in the temporary folder handed
// to the mail client, deleted afterwards). They run the dialogs through the
// viewer's shell; the passwords typed in the save dialog go into the
// written scene in their stored form only.
#pragma once

void SaveSceneAs();
void PackageScene();
void SendSceneByMail();
