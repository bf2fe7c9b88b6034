"""The UI strings of the stage and the cut scenes: the full-screen message's labels, the place
descriptions, the cut scenes' buttons and the demo's cut-scene texts (the tableaux themselves are
laid out by the game, src/world/CutScenesLayout.cpp, which names these keys)."""

LABELS = {
    "OK": ("OK", "OK", "OK"),
    "QUEST_RESTART": ("Try the quest again", "Riprova la missione", "Recommencer la quête"),
    "IN_%%_ROOM": ("In %%'s room", "Nella stanza di %%", "Dans la chambre de %%"),
    "IN_%%_LOCATION": ("In the %%", "In %%", "Dans : %%"),
    "SKIP": ("Skip", "Salta", "Passer"),
    "REPLAY": ("Replay", "Rivedi", "Revoir"),
    "CUTSCENE_INTRO_CAPTION": ("A house on the hill, ten skaters, one coach.",
                               "Una casa sulla collina, dieci pattinatrici, un coach.",
                               "Une maison sur la colline, dix patineuses, un coach."),
    "CUTSCENE_INTRO_TEXT": ("The van is empty, the boxes are in the hall and nobody knows where the kettle went. "
                            "Vido has a team, a house to share with it and a first bout in two weeks.",
                            "Il furgone è vuoto, gli scatoloni sono nell'ingresso e nessuno sa dove sia finito il bollitore. "
                            "Vido ha una squadra, una casa da dividere con lei e un primo incontro fra due settimane.",
                            "La camionnette est vide, les cartons sont dans l'entrée et personne ne sait où est la bouilloire. "
                            "Vido a une équipe, une maison à partager avec elle et un premier match dans deux semaines."),
    "CUTSCENE_ENDING_CAPTION": ("The first season has only just begun.", "La prima stagione è appena cominciata.",
                                "La première saison ne fait que commencer."),
    "CUTSCENE_ENDING_TEXT": ("The team skates on. This is where the demo story ends: thank you for coaching.",
                             "La squadra continua a pattinare. Qui finisce la storia dimostrativa: grazie per averla guidata.",
                             "L'équipe continue de patiner. L'histoire de démonstration s'arrête ici : merci de l'avoir entraînée."),
    "CUTSCENE_CRISIS_CAPTION": ("The house is quiet now.", "Ora la casa è silenziosa.", "La maison est silencieuse maintenant."),
    "CUTSCENE_CRISIS_TEXT": ("One by one the skaters packed their bags. Some teams do not survive their coach.",
                             "Una dopo l'altra, le pattinatrici hanno fatto le valigie. Certe squadre non sopravvivono al loro coach.",
                             "Une à une, les patineuses ont fait leurs valises. Certaines équipes ne survivent pas à leur coach."),
}


def add(build):
    build.labels.update(LABELS)
