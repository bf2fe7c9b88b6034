"""The UI strings: nodes of the "UI Labels" dialogue found by their custom id (BW::I18n::T).

SCREENS holds the Italian and French texts of the labels the screens use (the English texts are
the nodes' own, edited in UI Labels). STORY holds the story's own strings with all three texts: the
story adds the nodes it misses to UI Labels (GUIDs from their keys) and keeps their English text.
Texts keep the markup of the English ones ("%%" placeholders, "\\[").
"""
from . import translations
from .project import PROJECT, dump, guid, read_json

LABELS = PROJECT / "01_Labels" / "UI Labels.txt"

# custom id -> (Italian, French).
SCREENS = {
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
    "COACH_SCORE_DESC": ("Hai colto %% occasioni su %%", "Tu as saisi %% occasions sur %%"),
    "TRAINING_MATCH_TITLE": ("Incontro di allenamento", "Match d'entraînement"),
    "SURE_RESTART_NEWGAME": ("Iniziare una nuova partita? I tuoi progressi andranno persi.",
                             "Commencer une nouvelle partie ?\nTa progression sera perdue."),
    "SURE_RESTART_GO": ("Ricomincia", "Recommencer"),
    "SURE_RESTART_FROMCHAPTER": ("Ricominciare da questo capitolo? Quello che è venuto dopo andrà perso.", "Recommencer depuis ce chapitre ? La suite sera perdue."),
    "RESTART_FROM_CHAPTER": ("Ricomincia dal capitolo", "Recommencer depuis un chapitre"),
    "NEW_QUEST": ("Nuova missione", "Nouvelle quête"),
    "CONTENT_WARNING_TITLE": ("Avviso sui contenuti", "Avertissement de contenu"),
    "CONTENT_WARNING_CONTENT": ('Questa storia parla di ansia e del "non sentirsi all\'altezza".',
                                "Cette histoire aborde l'anxiété et le doute de soi."),
    "BRACKETS_SAMPLE": ("Premi \\[A\\] per pattinare", "Appuie sur \\[A\\] pour patiner"),
    "PLACEHOLDER_OPENING_TITLE": ("L'inizio", "Le début"),
    "PLACEHOLDER_OPENING_TEXT": ("La scena d'apertura non c'è ancora in questa versione.\nLa storia continua nella casa.", "La scène d'ouverture n'est pas encore dans cette version.\nL'histoire continue dans la maison."),
    "PLACEHOLDER_HOUSE_TITLE": ("La casa", "La maison"),
    "PLACEHOLDER_HOUSE_TEXT": ("La casa condivisa non c'è ancora in questa versione: niente stanze, personaggi o missioni.\nDalle impostazioni si torna al titolo.", "La maison partagée n'est pas encore dans cette version : ni pièces, ni personnages, ni quêtes.\nLes paramètres ramènent au titre."),
    "PLACEHOLDER_THEATRE_TITLE": ("Un dialogo in scena", "Une conversation mise en scène"),
    "PLACEHOLDER_THEATRE_TEXT": ("I dialoghi in scena non ci sono ancora in questa versione.", "Les conversations mises en scène ne sont pas encore dans cette version."),
    "PLACEHOLDER_MATCH_TITLE": ("Un incontro", "Un match"),
    "PLACEHOLDER_MATCH_TEXT": ("Gli incontri in pista non ci sono ancora in questa versione.", "Les matchs sur la piste ne sont pas encore dans cette version."),
    "PLACEHOLDER_GO_ON": ("Avanti", "Continuer"),
    "PLACEHOLDER_TO_THEATRE": ("Un dialogo", "Une conversation"),
    "PLACEHOLDER_TO_MATCH": ("Un incontro", "Un match"),
    "PLACEHOLDER_TO_CUTSCENE": ("Una scena", "Une cinématique"),
    "PLACEHOLDER_TO_HOUSE": ("Torna alla casa", "Retour à la maison"),
    "PLAY_TEXT": ("Nuova partita", "Nouvelle partie"),
    "CONTINUE_TEXT": ("Continua", "Continuer"),
    "CONTINUE_CHAPTER_TEXT": ("Capitoli", "Chapitres"),
    "TRAIN_TEXT": ("Allenamento", "Entraînement"),
    "INFO_TEXT": ("Informazioni", "À propos"),
    "SF_SUBTITLE_TEXT": ("Una storia di roller derby", "Une histoire de roller derby"),
    "SF_DESCRIPTION_TEXT": ("Sei Vido, l'allenatore. Le tue pattinatrici dividono con te la casa, i pensieri e gli incontri.", "Tu es Vido, le coach. Tes patineuses partagent ta maison, tes soucis et tes matchs."),
    "LANGUAGES": ("Lingue", "Langues"),
    "SETTINGS": ("Impostazioni", "Paramètres"),
    "SETTINGS_BUTTON": ("Audio e video", "Audio et vidéo"),
    "GAMEPLAY_BUTTON": ("Gioco", "Jeu"),
    "CONTROLS_BUTTON": ("Comandi", "Commandes"),
    "SAVELOAD_BUTTON": ("Torna al titolo", "Retour au titre"),
    "BACKTOINTRO_BUTTON": ("Torna al titolo", "Retour au titre"),
    "SURE_RESTART_GAME": ("Tornare al titolo? La partita è stata salvata all'inizio del compito in corso.", "Revenir au titre ? La partie a été sauvegardée au début de la tâche en cours."),
    "FEEDBACK_BUTTON": ("Commenti", "Avis"),
    "ABOUT_BUTTON": ("Informazioni", "À propos"),
    "ABOUT_TITLE": ("Informazioni su Skatefable", "À propos de Skatefable"),
    "ABOUT_TEXT": ("Un gioco narrativo di gestione di roller derby.", "Un jeu narratif de gestion de roller derby."),
    "ABOUT_CREDITS": ("Fatto da un piccolo studio.", "Fait par un petit studio."),
    "ABOUT_TAX_CREDIT": ("Grazie per aver giocato.", "Merci d’avoir joué."),
    "QUIT_BUTTON": ("Esci", "Quitter"),
    "CLOSE": ("Chiudi", "Fermer"),
    "CANCEL": ("Annulla", "Annuler"),
    "AUDIOVIDEO_TITLE": ("Audio e video", "Audio et vidéo"),
    "AUDIO_TITLE": ("Volume", "Volume"),
    "AUDIO_OFF": ("Spento", "Coupé"),
    "AUDIO_50": ("Metà", "Moitié"),
    "AUDIO_FULL": ("Pieno", "Plein"),
    "DISABLE_MUSIC": ("Spegni la musica", "Couper la musique"),
    "RESTORE_MUSIC": ("Accendi la musica", "Remettre la musique"),
    "QUALITY_TITLE": ("Qualità", "Qualité"),
    "QUALITY_LOW": ("Bassa", "Basse"),
    "QUALITY_DEFAULT": ("Normale", "Normale"),
    "QUALITY_HIGH": ("Alta", "Haute"),
    "VIDEO_TITLE": ("Risoluzione", "Résolution"),
    "VIDEO_APPLY": ("Applica", "Appliquer"),
    "SCALE_TITLE": ("Schermi piccoli", "Petits écrans"),
    "SCALED_ENABLE": ("Usa l'impaginazione grande", "Utiliser la grande mise en page"),
    "SCALED_DISABLE": ("Usa l'impaginazione normale", "Utiliser la mise en page normale"),
    "TEXT_SPEED_TITLE": ("Velocità del testo", "Vitesse du texte"),
    "ENABLE_SLOW_TEXT_SPEED": ("Testi più lenti", "Textes plus lents"),
    "RESTORE_TEXT_SPEED": ("Velocità normale", "Vitesse normale"),
    "DIFFICULTY_TITLE": ("Incontri", "Matchs"),
    "MATCHES_EASY": ("Storia", "Histoire"),
    "MATCHES_DEFAULT": ("Normale", "Normal"),
    "MATCHES_HARD": ("Difficile", "Difficile"),
    "CONTROLS_TITLE": ("Comandi", "Commandes"),
    "RELEARN_CONTROLS": ("Mostra di nuovo i comandi della partita", "Remontrer les commandes du match"),
    "OPEN_CONTROLS_MAP": ("Mappa dei comandi", "Plan des commandes"),
    "CONTROLS_PC_MOVE": ("Frecce: muoviti", "Flèches : se déplacer"),
    "CONTROLS_PC_CONFIRM": ("Invio o clic: conferma", "Entrée ou clic : valider"),
    "CONTROLS_PC_BACK": ("Esc o Backspace: indietro", "Échap ou Retour arrière : retour"),
    "CONTROLS_PC_SETTINGS": ("Tab: impostazioni", "Tab : paramètres"),
    "CONTROLS_PAD_MOVE": ("Levetta o croce: muoviti", "Stick ou croix : se déplacer"),
    "CONTROLS_PAD_CONFIRM": ("A: conferma", "A : valider"),
    "CONTROLS_PAD_BACK": ("B: indietro", "B : retour"),
    "CONTROLS_PAD_SETTINGS": ("Start: impostazioni", "Start : paramètres"),
    "CHAPTER_1": ("Capitolo 1", "Chapitre 1"),
    "CHAPTER_2": ("Capitolo 2", "Chapitre 2"),
    "CHAPTER_3": ("Capitolo 3", "Chapitre 3"),
    "CHAPTER_4": ("Capitolo 4", "Chapitre 4"),
    "CHAPTER_5": ("Capitolo 5", "Chapitre 5"),
    "CHAPTER_6": ("Capitolo 6", "Chapitre 6"),
    "CHAPTER_7": ("Capitolo 7", "Chapitre 7"),
    "CHAPTER_8": ("Capitolo 8", "Chapitre 8"),
    "QUEST_COMPLETED": ("Missione compiuta", "Quête accomplie"),
    "QUEST_COMPLETED_STORY": ("Storia", "Histoire"),
    "QUEST_COMPLETED_HEALTH": ("Squadra", "Équipe"),
    "QUEST_COMPLETED_MATCHES": ("Incontri", "Matchs"),
    "COACH_STATE_TITLE": ("Tu come allenatore", "Toi en tant que coach"),
    "COACH_STATE_SUBTITLE": ("Come ti vede la squadra", "Comment l'équipe te voit"),
    "CURRENT_COACH_TEAM_RELATIONSHIP": ("Rapporto con la squadra", "Relation avec l'équipe"),
    "STANDINGS_YOUR_PRESTIGE": ("Prestigio", "Prestige"),
    "WON_PLAYED_TITLE": ("Vinte / giocate", "Gagnés / joués"),
    "WON_PLAYED_%%": ("%% su %%", "%% sur %%"),
    "SAVE_FAILED": ("Non è stato possibile salvare la partita. L'ultimo salvataggio resta e il gioco continua.",
                    "La partie n'a pas pu être sauvegardée. La dernière sauvegarde est conservée et le jeu continue."),
    "SETTINGS_SAVE_FAILED": ("Non è stato possibile salvare le impostazioni; valgono fino all'uscita dal gioco.",
                             "Tes paramètres n'ont pas pu être enregistrés ; ils valent jusqu'à ce que tu quittes le jeu."),
    "SAVE_UNREADABLE_TITLE": ("Un salvataggio non si può leggere", "Une sauvegarde est illisible"),
    "SAVE_UNREADABLE": ("Non viene più proposto. Una copia è stata conservata come:\n%%",
                        "Elle n'est plus proposée. Une copie a été gardée sous :\n%%"),
    "SURE_RESTART_GAME_UNSAVED": ("Tornare al titolo? Quello che è successo dall'ultimo salvataggio andrà perso.",
                                  "Revenir au titre ? Ce qui s'est passé depuis ta dernière sauvegarde sera perdu."),
    "SURE_BACK_TRAINING": ("Tornare al titolo? L'allenamento finisce; la tua storia non cambia.",
                           "Revenir au titre ? L'entraînement se termine ; ton histoire n'est pas touchée."),
    "PLACEHOLDER_TRAINING_TEXT": ("Gli allenamenti in pista non ci sono ancora in questa versione.",
                                  "Les entraînements sur la piste ne sont pas encore dans cette version."),
    "MUSIC_TITLE": ("Musica", "Musique"),
    "MUSIC_ON": ("Accesa", "Activée"),
    "MUSIC_OFF": ("Spenta", "Coupée"),
    "TEXT_SPEED_NORMAL": ("Normale", "Normale"),
    "TEXT_SPEED_SLOW": ("Più lenta", "Plus lente"),
    "LAYOUT_LARGE": ("Impaginazione grande", "Grande mise en page"),
    "LAYOUT_NORMAL": ("Impaginazione normale", "Mise en page normale"),
    "OK": ("OK", "OK"),
}

# custom id -> (English, Italian, French): what the story shows.
STORY = {
    "QUEST_COMPLETED_DEFAULT": ("Quest completed: %%", "Missione compiuta: %%", "Quête accomplie : %%"),
    "TEAM_HOME_NAME_UNDECIDED": ("The Nameless Wheels", "Le Ruote Senza Nome", "Les Roues Sans Nom"),
    "GIRL_RELATIONSHIP_GOT": ("Your skaters' trust: %%", "La fiducia delle pattinatrici: %%",
                              "La confiance des patineuses : %%"),
    "MATCH_RESULTS_GOT": ("Matches won: %%", "Incontri vinti: %%", "Matchs gagnés : %%"),
    "MATCH_MANAGEMENT_GOT": ("Matches well coached: %%", "Incontri ben guidati: %%", "Matchs bien menés : %%"),
    "QUEST_COMPLETION_GOT": ("Quests seen through: %%", "Missioni portate a termine: %%", "Quêtes menées à bien : %%"),
    "PERSONAL_EVOLUTION_GOT": ("Skaters who grew: %%", "Pattinatrici cresciute: %%", "Patineuses qui ont grandi : %%"),
    "MATCH_WON_ACHIEVED": ("A win against %%", "Una vittoria contro %%", "Une victoire contre %%"),
    "MATCH_WON_ACHIEVED_PLOT": ("%% to %%. The pack held and the jammer flew.",
                                "%% a %%. Il branco ha tenuto e la jammer ha volato.",
                                "%% à %%. Le pack a tenu et la jammeuse a volé."),
    "MATCH_DRAW_ACHIEVED": ("A draw with %%", "Un pareggio con %%", "Un match nul contre %%"),
    "MATCH_DRAW_ACHIEVED_PLOT": ("%% to %%. Nobody gave an inch.", "%% a %%. Nessuno ha ceduto di un passo.",
                                 "%% à %%. Personne n'a lâché un centimètre."),
    "MATCH_LOST_ACHIEVED": ("A loss against %%", "Una sconfitta contro %%", "Une défaite contre %%"),
    "MATCH_LOST_ACHIEVED_PLOT": ("%% to %%. The team will remember how it fell.",
                                 "%% a %%. La squadra ricorderà come è caduta.",
                                 "%% à %%. L'équipe se souviendra de sa chute."),
    "ENERGY_BONUS_CARD_WON": ("You won the energy bonus card", "Hai vinto la carta bonus energia",
                              "Tu as gagné la carte bonus d'énergie"),
    "EVIL_EFFECTIVE_COACH_PRIZE": ("Every match won, and not one skater who trusts you. The league gives you a card.",
                                   "Ogni incontro vinto, e nessuna pattinatrice che si fidi di te. La lega ti dà una carta.",
                                   "Tous les matchs gagnés, et pas une patineuse qui te fasse confiance. La ligue te donne une carte."),
}


def add(build):
    """Adds the story's labels to UI Labels and writes its translation files."""
    dialogue = read_json(LABELS)
    present = {n["customId"] for n in dialogue["nodes"]}
    story = dict(STORY)
    story.update(build.labels)
    added = []
    changed = False
    for key, (english, _, _) in story.items():
        if key in present:
            # The story's own strings keep the English text written here.
            for n in dialogue["nodes"]:
                if n["customId"] == key and n["texts"] != [english]:
                    n["texts"] = [english]
                    changed = True
            continue
        node = dict(dialogue["nodes"][-1])
        space = getattr(build, "label_spaces", {}).get(key, "UI Labels")
        node.update({"guid": guid(space, key), "texts": [english], "customId": key,
                     "nodeConnectionsGuids": [""], "x": node["x"] + 200, "accessory": []})
        added.append(node)
    for previous, node in zip(dialogue["nodes"][-1:] + added[:-1], added):
        previous["nodeConnectionsGuids"] = [node["guid"]]
    dialogue["nodes"] += added
    if added or changed:
        build.text_file(LABELS, dump(dialogue))

    texts = {key: (it, fr) for key, (it, fr) in SCREENS.items()}
    texts.update({key: (it, fr) for key, (_, it, fr) in story.items()})
    nodes = [n for n in dialogue["nodes"] if n["customId"] in texts]
    missing = set(texts) - {n["customId"] for n in nodes}
    if missing:
        raise SystemExit(f"not in {LABELS.name}: {sorted(missing)}")
    rows_it = [(n["guid"], [(n["texts"][0], texts[n["customId"]][0])]) for n in nodes]
    rows_fr = [(n["guid"], [(n["texts"][0], texts[n["customId"]][1])]) for n in nodes]
    comments = {n["guid"]: n["customId"] for n in nodes}
    translations.add_files(build, dialogue["title"], dialogue["guid"], rows_it, rows_fr, comments)
