#pragma once
// Binds the publishing module to galleries: its names (remote log, presets,
// labels), the publish window's hooks and the module's error and dialog
// hooks. Called once, right after the publish window was created.

class TFormPublish;

void InitWebPublish(TFormPublish &aForm);
