#pragma once
// Outside services hooked into the pages: the order link of an online print
// service with its script and form, and the social buttons of the
// navigation bars.

#include "core/UserDefs.h"

#include <QString>

struct THTMLPagePass;

// The OrderImagePrint script of the chosen print service.
QString Get_PrintService_JavaScript();
// The hidden order form the first service posts; empty for the other.
QString Get_PrintService_BodyCode(THTMLPagePass &aPass);
// The order link of one picture, on an index page or on its image page.
QString Create_PrintServiceLink(THTMLPagePass &aPass, int anImageIndex, bool aOnIndexPage);

QString GetFacebookCode(TFacebookLayout aLayout, bool aSendbutton, bool aShowFaces, const QString &aLanguageCode);
QString GetTwitterCode(TTwitterLayout aLayout, const QString &aAccount, const QString &aLanguage);
QString GetGooglePlusCode(TGooglePlusLayout aLayout, const QString &aLanguage, bool aIncludeCount);
// The social buttons the index (aIndexPage) or image pages show, each empty
// when switched off; the language and account settings are shared.
void GetSocialButtonCodes(bool aIndexPage, QString &aFacebook, QString &aTwitter, QString &aGooglePlus);
