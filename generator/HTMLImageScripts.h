#pragma once
// The script in the head of an image page: slide show with its start/stop
// control and countdown, frame sync of a frames gallery, sizing of the popup
// window, preloading of the next picture, right-click block, quick list and
// the print-service order function.

#include <QString>

struct THTMLPagePass;

// Sets the flags of the pass and the common part; makes the one shared
// script when no page needs its own.
void Prepare_ImagePage_JavaScript(THTMLPagePass &aPass);
// The whole script element of picture aImageIndex; empty when there is
// nothing to say.
QString Create_ImagePage_JavaScript(THTMLPagePass &aPass, int aImageIndex);

// Pieces.
// The part every image page's script shares (right-click block, quick list).
QString Create_ImagePage_Static_JavaScript();
// The slide-show functions, aNextPage being the address the show goes on to.
QString FormatSlideShowJavaScript(const QString &aNextPage);
QString FormatJavaScriptInit(const QString &aNextPage);
QString Create_ImagePage_JavaScript_Onload(THTMLPagePass &aPass, int aImageIndex);
QString JavaScript_ResizeWindow(int aWidth);
