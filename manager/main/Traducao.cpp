/*
 * Loads Qt's Portuguese texts and installs them for the whole application; the QCoreApplication
 * must already exist, because it owns the translator and receives it.
 */
#include "manager/main/Traducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace nimbral {

bool CarregaTraducaoQt() {
  auto* traducao = new QTranslator(QCoreApplication::instance());
  if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traducao;
    return false;
  }
  return QCoreApplication::installTranslator(traducao);
}

}  // namespace nimbral
