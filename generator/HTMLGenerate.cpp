#include "generator/HTMLGenerate.h"

void CreateHTML()
{
}
