/*
 * Looks up the words of the user interface in a table built into the program, with one row for
 * each text and one column for each language. Texts::get() adds the number of a text to the base
 * value of its language, and storedValue() takes that sum apart again: the thousands choose the
 * column and the rest chooses the row. The lookup changes no state, so calls may come in any
 * order. A number that leads to no row gives an empty string and not an error, so a forgotten row
 * shows up as a blank in the interface.
 */
#include "base/texts.h"

namespace quillo {

namespace {

// One text in its four languages. The rows are filled by position, so the order of the members is
// the order of the strings in each row, and moving a member means rewriting the table. A row with
// too few strings still compiles: the members left over become empty views, and the text would be
// blank in those languages alone. The views point at string literals, which live as long as the
// program, so a row owns nothing and needs no clean-up.
struct TextEntry {
    // The number of the text without its language, matched against what is left of a stored number
    // after division by 1000. It has to stay below 1000: a text numbered 1040 would make 3040 in
    // English, which is read back as the German text 40. It must also equal the value of the
    // text's Text enumerator, since that value is what Texts::get() adds to the language.
    int n;
    // English comes first here, while the Language values begin with French at 1000 and put
    // English at 2000; a new row must follow this order and not that of the values. The strings
    // are handed out just as they stand, with their outer blanks ("  None"), their "&" marks and
    // their placeholders. Each translation needs the same placeholders as the English, because
    // failureText() fills in only those it finds: an argument whose "%1" is absent from one
    // language would vanish there. The placeholder may stand elsewhere in the sentence, as "%1"
    // does in the German text 900.
    std::string_view english, french, german, spanish;
};

// The texts are UTF-8; a compiler reading this file in another encoding would break them.
static_assert(std::string_view("Ü").size() == 2, "this file must be compiled as UTF-8");

// Some texts keep blanks and spellings as the program has always shown them.
constexpr TextEntry kTexts[] = {
    {10, "Error", "Erreur", "Fehler", "Error"},
    {20, "is not a valid NG file", "n'est pas un fichier NG valide", "Keine gültige NG-Datei",
     "no es un fichero NG"},
    {30, "Confirm Exit", "Confirmer Sortie", "Beenden bestätigen", "Confirmación de Salida"},
    {40, "Are you sure you want to exit ?", "Etes-vous sûr de vouloir Quitter ?",
     "Wirklich beenden ?", "¿Está seguro que realmente desea salir?"},
    {50, "Exit", "Quitter", "Beenden", "Salir"},
    {60, "Title", "Titre", "Titel", "Título"},
    {70, "About", "A Propos ", "Über", "Acerca de"},
    {90, "Please Wait", "Patientez", "Bitte warten", "Espere, por favor"},
    {100, "Next", "Suivant", "Nächste(r)", "Siguiente"},
    {110, "Previous", "Précédent", "Voriger(r)", "Anterior"},
    {120, "Open", "Ouvrir", "Öffnen", "Abrir"},
    {130, "Copy", "Copier", "Kopieren", "Copiar"},
    {140, "Search", "Recherche", "Suchen", "Buscar"},
    {160, "Cancel", "Abandon", "Abbruch", "Cancelar"},
    {170, "Preferences", "Options", "Einstellungen", "Preferencias"},
    {180, "List Font", "Fonte des listes", "Schriftart f. Listen", "Mostrar Fuente"},
    {190, "Text Font", "Fonte du texte", "Schriftart f. Text", "Fuente del Texto"},
    {200, "  None", "  Aucun", "  Nichts", "  Ninguno"},
    {210, "Print", "Imprimer", "Drucken", "Imprimir"},
    {220, "Printer Setup", "Configuration de l'impression", "Druckereinstellung",
     "Configurar Impresora"},
    {230, "Print Font", "Fonte d'impression", "Schriftart für Ausdruck", "Fuente de la impresora"},
    {250, "Append to ClipBoard", "Ajouter au Presse-Papiers", "Zur Zwischenablage hinzufügen",
     "Añadir al Portapapeles"},
    {310, "Close", "Fermer", "Schließen", "Cerrar"},
    {320, "Choose", "Choisissez", "Auswählen", "Seleccionar"},
    {330, "Files", "Fichiers", "Dateien", "Archivos"},
    {340, "History", "Historique", "Historie", "Historia"},
    {350, "See Also", "Voir Aussi", "Auch beachten", "Ver además"},
    {360, "Cascade", "Cascade", "Überlappend", "Cascada"},
    {370, "Tile Horizontal", "Mosaïque Horizontale", "Horizontal anordnen", "Mosaico Horizontal"},
    {380, "Tile Vertical", "Mosaïque Verticale", "Vertical anordnen", "Mosaico Vertical"},
    {390, "Iconize All", "Iconiser Tout", "Alles als Icon", "Mimimizar Todo"},
    {400, "Restore All", "Restaurer Tout", "Alles wiederherstellen", "Restaurar Todo"},
    {410, "Close All", "Fermer Tout", "Alles schließen", "Cerrar Todo"},
    {420, "Directories", "Répertoires", "Verzeichnisse", "Directorios"},
    {430, "Brushes", "Fonds", "Hintergrund", "Fondos"},
    {440, "All Text", "Tout le Texte", "Kompletter Text", "Todo el texto"},
    {450, "Selected Text", "Texte Selectionné", "Ausgewählter Text", "Texto Seleccionado"},
    {460, "Range", "Etendue", "Bereich", "Rango"},
    {470, "Fonts", "Fontes", "Schriftarten", "Fuentes"},
    {480, "Miscellaneous", "Divers", "Verschiedenes", "Miscelánea"},
    {490, "Change", "Modifier", "Ändern", "Cambiar"},
    {500, "Windows Help Support", "Support des fichiers d'aide Windows",
     "Unterstützung Windows Hilfe", "Soporte de Ficheros de Ayuda para Windows"},
    {510, "Local", "Locale", "Lokal", "Local"},
    {520, "Global", "Globale", "Global", "Global"},
    {530, "Global Search only in Short List", "Recherche Globale uniquement dans les listes",
     "Globale Suche nur in der Kurzliste", "Búsqueda Global sólo en la Lista Pequeña"},
    {540, "Files alphabetically sorted", "Fichiers triés alphabetiquement",
     "Dateien alphabetisch sortiert", "Archivos por orden alfabético"},
    {550, "Identify Windows Help Files", "Marquer les fichiers d'aide Windows",
     "Windows Hilfe-Dateien identifizieren", "Identificar los Archivos de Ayuda de Windows"},
    // Texts of the additions: formatted text, the way up and saving a text.
    {560, "Show formatting", "Afficher la mise en forme", "Formatierung anzeigen",
     "Mostrar formato"},
    {570, "Up", "Remonter", "Nach oben", "Subir"},
    {580, "Save As", "Enregistrer sous", "Speichern unter", "Guardar como"},
    {590, "Code page", "Page de code", "Codepage", "Página de códigos"},
    // Why a file could not be opened (a file that is not a guide says so with
    // the text NotAValidGuide).
    {600, "does not exist", "n'existe pas", "existiert nicht", "no existe"},
    {610, "is not a regular file", "n'est pas un fichier ordinaire", "ist keine normale Datei",
     "no es un fichero normal"},
    {620, "cannot be read: permission denied", "ne peut être lu : accès refusé",
     "kann nicht gelesen werden: Zugriff verweigert", "no se puede leer: permiso denegado"},
    {630, "is too short to be an NG file", "est trop court pour être un fichier NG",
     "ist zu kurz für eine NG-Datei", "es demasiado corto para ser un fichero NG"},
    {635, "too many levels of symbolic links", "trop de niveaux de liens symboliques",
     "zu viele Ebenen symbolischer Links", "demasiados niveles de enlaces simbólicos"},
    {636, "the file was cut short while it was read",
     "le fichier a été raccourci pendant sa lecture", "die Datei wurde beim Lesen gekürzt",
     "el fichero se acortó mientras se leía"},
    // Messages, tips and file types that used to be shown in English alone.
    {640, "Open this file", "Ouvrir ce fichier", "Diese Datei öffnen", "Abrir este archivo"},
    {650, "The file cannot be found.", "Le fichier est introuvable.",
     "Die Datei wurde nicht gefunden.", "No se encuentra el archivo."},
    {660, "No program could open this help file.",
     "Aucun programme n'a pu ouvrir ce fichier d'aide.",
     "Kein Programm konnte diese Hilfedatei öffnen.",
     "Ningún programa ha podido abrir este archivo de ayuda."},
    {670, "No printer is available: nothing was printed.",
     "Aucune imprimante n'est disponible : rien n'a été imprimé.",
     "Kein Drucker verfügbar: Es wurde nichts gedruckt.",
     "No hay ninguna impresora disponible: no se ha impreso nada."},
    {680, "The printer could not be opened: nothing was printed.",
     "L'imprimante n'a pas pu être ouverte : rien n'a été imprimé.",
     "Der Drucker konnte nicht geöffnet werden: Es wurde nichts gedruckt.",
     "No se ha podido abrir la impresora: no se ha impreso nada."},
    {690, "Text", "Texte", "Text", "Texto"},
    {700, "All files", "Tous les fichiers", "Alle Dateien", "Todos los archivos"},
    // Why quillo-dump stopped, after the guide's name.
    {710, "out of memory", "mémoire insuffisante", "nicht genug Arbeitsspeicher",
     "memoria insuficiente"},
    // The button that accepts a dialog.
    {720, "&OK", "&OK", "&OK", "&Aceptar"},
    // The Library page of the Preferences dialog.
    {730, "Library", "Bibliothèque", "Bibliothek", "Biblioteca"},
    {731, "&Add...", "&Ajouter...", "&Hinzufügen...", "&Añadir..."},
    {732, "&Remove", "&Retirer", "&Entfernen", "&Quitar"},
    {733, "With no folder here, the library is the folder of the open guide.",
     "Sans dossier ici, la bibliothèque est le dossier du guide ouvert.",
     "Ohne Ordner hier ist die Bibliothek der Ordner des geöffneten Guides.",
     "Sin carpetas aquí, la biblioteca es la carpeta de la guía abierta."},
    {734, "&Folders of the library:", "&Dossiers de la bibliothèque :", "&Ordner der Bibliothek:",
     "&Carpetas de la biblioteca:"},
    // Find All: its dialog and its hit list.
    {770, "Find All", "Rechercher tout", "Alle suchen", "Buscar todo"},
    {771, "Fi&nd what:", "Te&xte :", "&Suchen nach:", "&Texto:"},
    {772, "Look in", "Où", "Wo", "Dónde"},
    {773, "&This guide", "Ce &guide", "&Dieser Guide", "&Esta guía"},
    {774, "&Every guide in the library", "&Tous les guides de la bibliothèque",
     "&Alle Guides der Bibliothek", "Todas las &guías de la biblioteca"},
    {775, "Look at", "Quoi", "Was", "Qué"},
    {776, "&Lists only", "&Listes seulement", "Nur &Listen", "Sólo &listas"},
    {777, "Lists &and texts", "Listes &et textes", "Listen &und Texte", "Listas &y textos"},
    {778, "Match &case", "Respecter la &casse", "&Groß-/Kleinschreibung beachten",
     "&Coincidir mayúsculas y minúsculas"},
    {779, "&Whole words", "&Mots entiers", "Ganze &Wörter", "&Palabras completas"},
    {780, "&Regular expression", "Expression &régulière", "&Regulärer Ausdruck",
     "Expresión &regular"},
    {781, "&Stop", "&Arrêter", "&Stopp", "&Detener"},
    {782, "%1 in %2", "%1 dans %2", "%1 in %2", "%1 en %2"},
    {783, "Searching: %1 of %2, %3", "Recherche : %1 sur %2, %3", "Suche: %1 von %2, %3",
     "Buscando: %1 de %2, %3"},
    // Counted things, each in the form for one and the form for more (French takes the first
    // for none as well).
    {800, "%1 hit", "%1 résultat", "%1 Treffer", "%1 resultado"},
    {801, "%1 hits", "%1 résultats", "%1 Treffer", "%1 resultados"},
    {802, "%1 guide", "%1 guide", "%1 Guide", "%1 guía"},
    {803, "%1 guides", "%1 guides", "%1 Guides", "%1 guías"},
    {804, "Stopped: %1 in %2 of %3", "Arrêtée : %1 dans %2 sur %3", "Angehalten: %1 in %2 von %3",
     "Detenida: %1 en %2 de %3"},
    {805, "%1 more hit not listed", "%1 autre résultat non affiché",
     "%1 weiterer Treffer nicht aufgeführt", "%1 resultado más sin mostrar"},
    {806, "%1 more hits not listed", "%1 autres résultats non affichés",
     "%1 weitere Treffer nicht aufgeführt", "%1 resultados más sin mostrar"},
    {807, "Search &narrower...", "Recherche plus &précise...", "&Genauer suchen...",
     "Búsqueda más &precisa..."},
    {808, "Invalid regular expression: %1", "Expression régulière non valide : %1",
     "Ungültiger regulärer Ausdruck: %1", "Expresión regular no válida: %1"},
    {809, "The search gave up in %1: %2", "La recherche a abandonné dans %1 : %2",
     "Die Suche hat in %1 aufgegeben: %2", "La búsqueda se rindió en %1: %2"},
    {810, "Line", "Ligne", "Zeile", "Línea"},
    // The Background page's patterns; English shows the names the settings file keeps.
    {820, "Borland", "Borland", "Borland", "Borland"},
    {821, "Bricks", "Briques", "Ziegel", "Ladrillos"},
    {822, "Tiled", "Carrelage", "Kacheln", "Baldosas"},
    {823, "Tabs", "Onglets", "Reiter", "Pestañas"},
    {824, "Horizontal", "Horizontal", "Waagerecht", "Horizontal"},
    {825, "Vertical", "Vertical", "Senkrecht", "Vertical"},
    {826, "FDiagonal", "Diagonale avant", "Diagonal vorwärts", "Diagonal hacia delante"},
    {827, "BDiagonal", "Diagonale arrière", "Diagonal rückwärts", "Diagonal hacia atrás"},
    {828, "Cross", "Croix", "Kreuz", "Cruz"},
    {829, "Diagcross", "Croix diagonale", "Diagonalkreuz", "Cruz diagonal"},
    // The code pages, named after their numbers.
    {830, "United States", "États-Unis", "USA", "Estados Unidos"},
    {831, "Western Europe", "Europe occidentale", "Westeuropa", "Europa occidental"},
    {832, "Central Europe", "Europe centrale", "Mitteleuropa", "Europa central"},
    {833, "Turkish", "Turc", "Türkisch", "Turco"},
    {834, "Portuguese", "Portugais", "Portugiesisch", "Portugués"},
    {835, "Canadian French", "Français canadien", "Kanadisches Französisch", "Francés canadiense"},
    {836, "Nordic", "Nordique", "Nordisch", "Nórdico"},
    {837, "Cyrillic", "Cyrillique", "Kyrillisch", "Cirílico"},
    // Quick find: the line shown while the library is read, its dialog's title, its command.
    {750, "Reading the library...", "Lecture de la bibliothèque...", "Bibliothek wird gelesen...",
     "Leyendo la biblioteca..."},
    {760, "Quick Find", "Recherche rapide", "Schnellsuche", "Búsqueda rápida"},
    {765, "&Quick Find...", "Recherche &rapide...", "&Schnellsuche...", "Búsqueda &rápida..."},
    {900, "The running Quillo gave no answer within %1 seconds.",
     "Le Quillo ouvert n'a pas répondu en %1 secondes.",
     "Das laufende Quillo hat in %1 Sekunden nicht geantwortet.",
     "El Quillo abierto no ha respondido en %1 segundos."},
    {901, "The running Quillo refused the request: it cannot be read.",
     "Le Quillo ouvert a refusé la demande : elle est illisible.",
     "Das laufende Quillo hat die Anfrage abgelehnt: sie ist nicht lesbar.",
     "El Quillo abierto ha rechazado la petición: no se puede leer."},
    {902, "The running Quillo refused the request: it is larger than %1 KiB.",
     "Le Quillo ouvert a refusé la demande : elle dépasse %1 Kio.",
     "Das laufende Quillo hat die Anfrage abgelehnt: sie ist größer als %1 KiB.",
     "El Quillo abierto ha rechazado la petición: ocupa más de %1 KiB."},
    {903, "The running Quillo refused the request: it comes from another version of Quillo.",
     "Le Quillo ouvert a refusé la demande : elle vient d'une autre version de Quillo.",
     "Das laufende Quillo hat die Anfrage abgelehnt: sie stammt von einer anderen Quillo-Version.",
     "El Quillo abierto ha rechazado la petición: viene de otra versión de Quillo."},
    {904, "%1 belongs to another user or others may enter it: no other Quillo can reach this one.",
     "%1 appartient à un autre utilisateur ou d'autres peuvent y entrer : aucun autre Quillo ne "
     "peut joindre celui-ci.",
     "%1 gehört einem anderen Benutzer oder andere haben Zugriff: kein anderes Quillo kann dieses "
     "erreichen.",
     "%1 pertenece a otro usuario u otros pueden entrar: ningún otro Quillo puede llegar a este."},
    {905, "%1 ended before it answered", "%1 s'est terminé avant de répondre",
     "%1 wurde beendet, bevor es antwortete", "%1 terminó antes de responder"},
    {906, "could not take the lock %1", "impossible de prendre le verrou %1",
     "die Sperre %1 ließ sich nicht setzen", "no se pudo tomar el bloqueo %1"},
    {907, "cannot listen on %1: %2", "impossible d'écouter sur %1 : %2",
     "kann nicht auf %1 lauschen: %2", "no se puede escuchar en %1: %2"},
    // Picking up where one left off: the check box of the Miscellaneous page.
    {970, "Reopen windows", "Rouvrir les fenêtres", "Fenster wieder öffnen",
     "Reabrir las ventanas"},
    {985, "Classic colours", "Couleurs classiques", "Klassische Farben", "Colores clásicos"},
    {910, "%1 needs a word to look up", "%1 attend un mot à rechercher",
     "%1 erwartet ein Wort zum Nachschlagen", "%1 necesita una palabra que buscar"},
    {911, "%1 needs a guide", "%1 attend un guide", "%1 erwartet einen Guide",
     "%1 necesita una guía"},
    {912, "unexpected argument: %1", "argument inattendu : %1", "unerwartetes Argument: %1",
     "argumento inesperado: %1"},
    {913, "not a valid quillo: link: %1", "lien quillo: non valide : %1",
     "kein gültiger quillo:-Link: %1", "enlace quillo: no válido: %1"},
    {914, "unknown action \"%1\" in %2 (known: lookup)",
     "action « %1 » inconnue dans %2 (connue : lookup)",
     "unbekannte Aktion „%1“ in %2 (bekannt: lookup)",
     "acción «%1» desconocida en %2 (conocida: lookup)"},
    {915, "the link names no text to look up: %1", "le lien ne donne aucun texte à rechercher : %1",
     "der Link nennt keinen Text zum Nachschlagen: %1",
     "el enlace no indica ningún texto que buscar: %1"},
    {916, "nothing found for \"%1\"", "rien trouvé pour « %1 »", "nichts gefunden für „%1“",
     "no se encontró nada para «%1»"},
    {917, "%1: no guide of this name in the library",
     "%1 : aucun guide de ce nom dans la bibliothèque",
     "%1: kein Guide dieses Namens in der Bibliothek",
     "%1: ninguna guía con este nombre en la biblioteca"},
    {918, "unknown option: %1", "option inconnue : %1", "unbekannte Option: %1",
     "opción desconocida: %1"},
    {919, "%1 takes a bookmark's number (1, 2, ...)", "%1 attend le numéro d'un signet (1, 2, ...)",
     "%1 erwartet die Nummer eines Lesezeichens (1, 2, ...)",
     "%1 necesita el número de un marcador (1, 2, ...)"},
    {920, "not a file: URL of this machine: %1", "pas une URL file: de cette machine : %1",
     "keine file:-URL dieses Rechners: %1", "no es una URL file: de esta máquina: %1"},
    {921, "%1 needs a value", "%1 attend une valeur", "%1 erwartet einen Wert",
     "%1 necesita un valor"},
    {922, "Try 'quillo --help' for more information.",
     "Essayez « quillo --help » pour plus d'informations.",
     "„quillo --help“ gibt weitere Informationen.", "Pruebe «quillo --help» para más información."},
    {923, "there is no bookmark %1 (there are %2)", "il n'y a pas de signet %1 (il y en a %2)",
     "es gibt kein Lesezeichen %1 (es gibt %2)", "no hay ningún marcador %1 (hay %2)"},
    {924, "bookmark %1: %2: the guide cannot be opened",
     "signet %1 : %2 : le guide ne peut pas être ouvert",
     "Lesezeichen %1: %2: der Guide lässt sich nicht öffnen",
     "marcador %1: %2: la guía no se puede abrir"},
    {925, "bookmark %1: %2: the guide no longer holds its entry",
     "signet %1 : %2 : le guide ne contient plus son entrée",
     "Lesezeichen %1: %2: der Guide enthält seinen Eintrag nicht mehr",
     "marcador %1: %2: la guía ya no contiene su entrada"},
    {926, "no guide to search", "aucun guide où chercher", "kein Guide zum Durchsuchen",
     "ninguna guía en la que buscar"},
    {927, "%1: %2", "%1 : %2", "%1: %2", "%1: %2"},
    {928, "no guide was opened", "aucun guide n'a été ouvert", "kein Guide wurde geöffnet",
     "no se abrió ninguna guía"},
    {929, "the entry found leads nowhere", "l'entrée trouvée ne mène nulle part",
     "der gefundene Eintrag führt nirgendwohin", "la entrada encontrada no lleva a ninguna parte"},
    // Bookmarks: the command, the views' button, the message bar, the chooser and its messages.
    {930, "Bookmarks", "Signets", "Lesezeichen", "Marcadores"},
    {931, "Bookmark", "Ajouter un signet", "Lesezeichen setzen", "Añadir marcador"},
    {932, "Bookmark added: %1", "Signet ajouté : %1", "Lesezeichen gesetzt: %1",
     "Marcador añadido: %1"},
    {933, "Already bookmarked: %1", "Signet déjà présent : %1", "Schon ein Lesezeichen: %1",
     "Ya hay un marcador: %1"},
    {934, "Guide", "Guide", "Guide", "Guía"},
    {935, "Where", "Emplacement", "Ort", "Ubicación"},
    {936, "Name", "Nom", "Name", "Nombre"},
    {937, "&Open", "&Ouvrir", "Ö&ffnen", "&Abrir"},
    {938, "&Rename", "&Renommer", "&Umbenennen", "&Renombrar"},
    {939, "&Delete", "&Supprimer", "&Löschen", "&Eliminar"},
    {940, "Move &up", "&Monter", "Nach &oben", "&Subir"},
    {941, "Move do&wn", "&Descendre", "Nach &unten", "&Bajar"},
    {942, "(guide missing)", "(guide absent)", "(Guide fehlt)", "(falta la guía)"},
    {943, "(entry gone)", "(entrée disparue)", "(Eintrag fehlt)", "(la entrada ya no existe)"},
    {944, "The guide %1 of this bookmark cannot be opened.",
     "Le guide %1 de ce signet ne peut pas être ouvert.",
     "Der Guide %1 dieses Lesezeichens kann nicht geöffnet werden.",
     "No se puede abrir la guía %1 de este marcador."},
    {945, "The guide %1 no longer holds the entry of this bookmark.",
     "Le guide %1 ne contient plus l'entrée de ce signet.",
     "Der Guide %1 enthält den Eintrag dieses Lesezeichens nicht mehr.",
     "La guía %1 ya no contiene la entrada de este marcador."},
    {946, "This bookmark is no longer there: %1", "Ce signet n'existe plus : %1",
     "Dieses Lesezeichen gibt es nicht mehr: %1", "Este marcador ya no existe: %1"},
    {947, "Cannot bookmark %1: the settings file cannot keep the path of its guide.",
     "Impossible de poser un signet sur %1 : le fichier de réglages ne peut pas garder le "
     "chemin de son guide.",
     "%1 kann kein Lesezeichen werden: die Einstellungsdatei kann den Pfad seines Guides nicht "
     "speichern.",
     "No se puede añadir un marcador a %1: el fichero de configuración no puede guardar la ruta "
     "de su guía."},
    {950, "Guides", "Guides", "Handbücher", "Guías"},
    {951, "%1 entries", "%1 entrées", "%1 Einträge", "%1 entradas"},
    {952, "Up", "Remonter", "Nach oben", "Subir"},
    {953, "See also", "Voir aussi", "Siehe auch", "Véase también"},
    {954, "No results", "Aucun résultat", "Keine Treffer", "Sin resultados"},
    {955, "Search all guides", "Chercher dans tous les guides", "Alle Handbücher durchsuchen",
     "Buscar en todas las guías"},
    {956, "In texts", "Dans les textes", "In Texten", "En los textos"},
    {957, "Menus", "Menus", "Menüs", "Menús"},
    {958, "Norton Guides", "Guides Norton", "Norton Guides", "Guías Norton"},
    {959, "%1 more", "%1 de plus", "%1 weitere", "%1 más"},
    {960, "Automatic (guessed: %1)", "Automatique (devinée : %1)", "Automatisch (geschätzt: %1)",
     "Automática (estimada: %1)"},
    {961, "read in code page %1", "lu dans la page de code %1", "in Codepage %1 gelesen",
     "leído en la página de códigos %1"},
};

// The kind of value asked for is told by the first letter of the type alone ("C", "Char" and
// "CHARACTER" all ask for text); text is the only kind stored.
bool isCharacterType(std::string_view type) {
    // The test for empty comes first because type[0] may not be read in an empty view. Only the
    // first letter counts, in either case: "char" and "C" pass, while "NUMBER" and " C" with its
    // leading blank do not.
    return !type.empty() && (type[0] == 'C' || type[0] == 'c');
}

} // namespace

// Splits `id` into a language and a text number and returns a copy of the matching string. For
// 3140 the remainder 140 finds the row of "Search" and the thousands give 3000, German, so the
// result is "Suchen"; 1140 gives "Recherche", 2140 "Search" and 4140 "Buscar". A type that does
// not ask for text, a number outside the languages' ranges and a number without a row all give the
// same empty string, so a caller cannot tell these cases apart. The string is UTF-8, and its
// size() counts bytes, not letters: "Öffnen" has seven.
std::string storedValue(int id, std::string_view type) {
    // The lowest stored number, 1000. It relies on French having the smallest of the Language
    // values; a language placed below it would be turned away by the range test.
    constexpr int kFirst = static_cast<int>(Language::French);
    // One past the highest stored number: 4000 for Spanish plus the thousand numbers a language
    // spans makes 5000. It relies on Spanish having the largest value. A language added at 5000
    // needs this bound moved, and also a new member in TextEntry, a string in each row and a case
    // in the switch below; with the bound left as it is, its texts would all come back empty.
    constexpr int kAfterLast = static_cast<int>(Language::Spanish) + 1000;
    // Rejects what the arithmetic below is not meant for. The lower bound keeps out negative
    // numbers, whose remainder would be negative too, and plain text numbers such as 140 that had
    // no language added. The upper bound is exclusive: 4999 passes and 5000 does not. What passes
    // has a thousands part of 1, 2, 3 or 4, which are the four languages the switch knows.
    if (!isCharacterType(type) || id < kFirst || id >= kAfterLast) return {};
    // The language bases are whole thousands, so the remainder is the text number whichever
    // language was added: 1020, 2020, 3020 and 4020 all leave 20. A base such as 2500 would break
    // this, and with it the division in the switch.
    const int n = id % 1000;
    // The rows are tried one after another because the table is not sorted by number: 750 stands
    // after 837, and 910 after 985. A binary search would miss rows unless the table were put in
    // order first. As it is, a new row can go beside the texts it belongs with. If two rows had
    // the same number, the first would win and the second would never be shown. Rows with the same
    // words are no clash: 570 and 952 both read "Up" and are found by their own numbers.
    for (const TextEntry& entry : kTexts) {
        if (entry.n != n) continue;
        // Integer division drops the text number and the multiplication restores the base: 3140 /
        // 1000 is 3, and 3 * 1000 is 3000, German. The order of the two operations matters, since
        // 3140 * 1000 / 1000 would give 3140 back, which is no Language value. There is no default
        // case: a language without a case of its own would leave the switch, let the loop run
        // through the remaining rows and end at the empty string below.
        switch (static_cast<Language>(id / 1000 * 1000)) {
        case Language::French:
            // The view is copied into a string of the caller's own, which may be changed or filled
            // in without touching the table.
            return std::string(entry.french);
        case Language::English:
            return std::string(entry.english);
        case Language::German:
            return std::string(entry.german);
        case Language::Spanish:
            return std::string(entry.spanish);
        }
    }
    // Reached when no row has the number. 2000 gets here, as its remainder 0 belongs to no row,
    // and so does 2999. An enumerator added to Text without a row here ends in this place too, and
    // nothing stops the build: failureText() would then work on an empty pattern, and
    // failureMessage() would return "quillo: " with nothing after it.
    return {};
}

// Gives the text in the language this object holds, with its placeholders still unfilled;
// failureText() is one caller that fills them afterwards. The table is searched and a new string
// is made at each call, so code that needs the same text many times in a loop does better to keep
// the result.
std::string Texts::get(Text text) const {
    // Both enumerations are made to be added: with German at 3000, a text of value 20 becomes 3020
    // and comes back as "Keine gültige NG-Datei". The sum stays inside the language's own thousand
    // as long as the text's value lies between 0 and 999. The casts are needed because a scoped
    // enumeration such as Language does not turn into an int by itself.
    return storedValue(static_cast<int>(m_language) + static_cast<int>(text));
}

} // namespace quillo
