#pragma once
// What the modules need of the windows, installed once the explorer exists.

class TFormImageExplorer;

void InstallHooks(TFormImageExplorer *aExplorer);
void RemoveHooks();
