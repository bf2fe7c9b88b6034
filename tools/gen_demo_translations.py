#!/usr/bin/env python3
"""Writes the bundled project's translations of the "UI Labels" dialogue.

Italian goes out as the authoring tool writes a .csv (UTF-16 little-endian with a byte-order mark,
CR LF rows, a "NODE ID" header with the actor column the project's csvOptions ask for), French as
a .po (UTF-8, one "#: <GUID>" entry per node). The other languages have no files and show the
English texts.

    tools/gen_demo_translations.py            # writes assets/dialogue/Localization/...
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
PROJECT = ROOT / "assets" / "dialogue"
LABELS = PROJECT / "01_Labels" / "UI Labels.txt"

# custom id -> (Italian, French). Texts keep the markup of the English ones ("%%", "\\[").
TRANSLATIONS = {
    "SELF_ESTEEM_MINUSTHREE": ("A pezzi", "Anéantie"),
    "SELF_ESTEEM_MINUSTWO": ("Scossa", "Ébranlée"),
    "SELF_ESTEEM_MINUSONE": ("Insicura", "Hésitante"),
    "SELF_ESTEEM_ZERO": ("Neutrale", "Neutre"),
    "SELF_ESTEEM_PLUSONE": ("Stabile", "Stable"),
    "SELF_ESTEEM_PLUSTWO": ("Sicura di sé", "Confiante"),
    "SELF_ESTEEM_PLUSTHREE": ("Inarrestabile", "Inarrêtable"),
    "TEAM_HOME_NAME_TRAINING": ("Squadra di allenamento", "Équipe d'entraînement"),
    "CONTROLLER_DISCONNECTED": ("Controller scollegato", "Manette déconnectée"),
    "ONLY_CHOICE_REMAINING": ("Resta una sola strada: %%", "Il ne reste qu'un chemin : %%"),
    "SKILL_LEVEL": ("Livello di abilità %%", "Niveau de compétence %%"),
    "FULLSCREEN": ("Schermo intero", "Plein écran"),
    "NEWS": ("Notizie", "Actualités"),
    "INVENTORY_ALL_QUESTS": ("Tutte le missioni", "Toutes les quêtes"),
    "GET_OBJECT": ("Prendi %%", "Prendre %%"),
    "FOUND_OBJECT": ("Hai trovato %%", "Tu as trouvé %%"),
    "COACH_SCORE_DESC": ("Punteggio da coach: %%", "Score de coach : %%"),
    "TRAINING_MATCH_TITLE": ("Incontro di allenamento", "Match d'entraînement"),
    "SURE_RESTART_NEWGAME": ("Iniziare una nuova partita? I tuoi progressi andranno persi.",
                             "Commencer une nouvelle partie ?\nTa progression sera perdue."),
    "SURE_RESTART_GO": ("Ricomincia", "Recommencer"),
    "SURE_RESTART_FROMCHAPTER": ("Ricominciare dal capitolo %%?", "Recommencer depuis le chapitre %% ?"),
    "RESTART_FROM_CHAPTER": ("Ricomincia dal capitolo", "Recommencer depuis un chapitre"),
    "NEW_QUEST": ("Nuova missione", "Nouvelle quête"),
    "CONTENT_WARNING_TITLE": ("Avviso sui contenuti", "Avertissement de contenu"),
    "CONTENT_WARNING_CONTENT": ('Questa storia parla di ansia e del "non sentirsi all\'altezza".',
                                "Cette histoire aborde l'anxiété et le doute de soi."),
    "BRACKETS_SAMPLE": ("Premi \\[A\\] per pattinare", "Appuie sur \\[A\\] pour patiner"),
}


def csv_cell(text):
    # Quoted when it holds a quote; a leading plus is escaped, as the authoring tool does.
    if text.startswith("+"):
        text = "\\" + text
    if '"' in text:
        return '"' + text.replace('"', '""') + '"'
    return text


def po_string(text):
    return text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")


def main():
    dialogue = json.loads(LABELS.read_text(encoding="utf-8"))
    title, guid = dialogue["title"], dialogue["guid"]
    nodes = [n for n in dialogue["nodes"] if n["customId"] in TRANSLATIONS]
    missing = set(TRANSLATIONS) - {n["customId"] for n in nodes}
    if missing:
        raise SystemExit(f"not in {LABELS.name}: {sorted(missing)}")

    rows = ["NODE ID\tACTOR\tTEXT 1"]
    for n in nodes:
        rows.append(f"{n['guid']}\t\t{csv_cell(TRANSLATIONS[n['customId']][0])}")
    italian = PROJECT / "Localization" / "Italian" / f"{title} - {guid}.csv"
    italian.parent.mkdir(parents=True, exist_ok=True)
    italian.write_bytes(b"\xff\xfe" + ("\r\n".join(rows) + "\r\n").encode("utf-16-le"))

    lines = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', '"Language: fr\\n"', ""]
    for n in nodes:
        lines.append(f"#: {n['guid']}")
        lines.append(f"#. {n['customId']}")
        lines.append(f'msgid "{po_string(n["texts"][0])}"')
        french = TRANSLATIONS[n["customId"]][1]
        if "\n" in french:  # long texts go over several lines, as gettext tools wrap them
            first, rest = french.split("\n", 1)
            lines.append('msgstr ""')
            lines.append(f'"{po_string(first)}\\n"')
            lines.append(f'"{po_string(rest)}"')
        else:
            lines.append(f'msgstr "{po_string(french)}"')
        lines.append("")
    french_file = PROJECT / "Localization" / "French" / f"{title} - {guid}.po"
    french_file.parent.mkdir(parents=True, exist_ok=True)
    french_file.write_bytes("\n".join(lines).encode("utf-8"))


if __name__ == "__main__":
    main()
