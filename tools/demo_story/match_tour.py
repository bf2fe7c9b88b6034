"""The controls tutorial of the first match and the in-match settings panel: their UI strings.

The tour asks for each jammer button in turn (TUTORIAL_TRY_*), explains a button pressed out of
turn (TUTORIAL_A_*), shows the strategy screen in three texts and closes with a last line; the
in-match settings panel pauses the jam and offers the ways out of it.
"""

STRINGS = {
    # the tour's requests
    "TUTORIAL_TRY_HIT": ("Coach, the jam is on hold. Press HIT: your jammer shoves the rival beside her.",
                         "Coach, la jam è in pausa. Premi COLPISCI: la tua jammer spinge via l'avversaria accanto.",
                         "Coach, la jam est suspendue. Appuie sur FRAPPER : ta jammeuse bouscule sa rivale."),
    "TUTORIAL_TRY_DODGE": ("Now press DODGE: she guards herself against the next hit.",
                           "Ora premi SCHIVA: si ripara dal prossimo colpo.",
                           "Appuie maintenant sur ESQUIVER : elle se protège du prochain coup."),
    "TUTORIAL_TRY_STRATEGY": ("Press STRATEGY: the jam stops while you plan.",
                              "Premi STRATEGIA: la jam si ferma mentre pianifichi.",
                              "Appuie sur STRATÉGIE : la jam s'arrête pendant que tu prépares ton plan."),
    "TUTORIAL_TRY_RUN": ("Press SPRINT: she sprints. The first sprint is free; the next wait for the dial.",
                         "Premi SCATTA: scatta. Il primo scatto è gratis; i seguenti aspettano il quadrante.",
                         "Appuie sur SPRINTER : elle sprinte. Le premier sprint est gratuit ; les suivants attendent le cadran."),
    "TUTORIAL_TRY_JUMP": ("Last one: press JUMP to leap past the pack from the side.",
                          "Ultimo: premi SALTA per superare il gruppo di lato.",
                          "Dernier : appuie sur SAUTER pour dépasser le pack par le côté."),
    # a button pressed out of turn
    "TUTORIAL_A_HIT": ("That was HIT: it shoves a rival and costs energy. Try the button in the gold frame.",
                       "Quello era COLPISCI: spinge un'avversaria e costa energia. Prova il tasto nella cornice d'oro.",
                       "C'était FRAPPER : il bouscule une rivale et coûte de l'énergie. Essaie le bouton au cadre doré."),
    "TUTORIAL_A_DODGE": ("That was DODGE: she guards against hits. Try the button in the gold frame.",
                         "Quello era SCHIVA: si ripara dai colpi. Prova il tasto nella cornice d'oro.",
                         "C'était ESQUIVER : elle se protège des coups. Essaie le bouton au cadre doré."),
    "TUTORIAL_A_RUN": ("That was SPRINT: a sprint ahead. Try the button in the gold frame.",
                       "Quello era SCATTA: uno scatto in avanti. Prova il tasto nella cornice d'oro.",
                       "C'était SPRINTER : un sprint vers l'avant. Essaie le bouton au cadre doré."),
    "TUTORIAL_A_JUMP": ("That was JUMP: a leap past the pack. Try the button in the gold frame.",
                        "Quello era SALTA: un balzo oltre il gruppo. Prova il tasto nella cornice d'oro.",
                        "C'était SAUTER : un bond par-dessus le pack. Essaie le bouton au cadre doré."),
    # the strategy block
    "TUTORIAL_STRATEGY_TITLE": ("The strategy screen", "La schermata della strategia", "L'écran de stratégie"),
    "TUTORIAL_STRATEGY_ENERGY": ("It pauses the jam. Set how hard each skater pushes: a high pace now leaves "
                                 "less energy for the jams to come.",
                                 "Mette in pausa la jam. Scegli quanto spinge ogni pattinatrice: un ritmo alto ora "
                                 "lascia meno energia per le prossime jam.",
                                 "Il met la jam en pause. Choisis jusqu'où pousse chaque patineuse : un rythme élevé "
                                 "maintenant laisse moins d'énergie pour les jams suivantes."),
    "TUTORIAL_STRATEGY_SPECIAL": ("Pick a team manoeuvre or a power-up card, then GO. Press any button to go on.",
                                  "Scegli una manovra di squadra o una carta bonus, poi VAI. Premi un tasto qualsiasi "
                                  "per continuare.",
                                  "Choisis une manœuvre d'équipe ou une carte bonus, puis GO. Appuie sur n'importe quel "
                                  "bouton pour continuer."),
    "TUTORIAL_ENDING_WELLDONE": ("Well done, coach! Press any button and the jam goes on.",
                                 "Ben fatto, coach! Premi un tasto qualsiasi e la jam riprende.",
                                 "Bien joué, coach ! Appuie sur n'importe quel bouton et la jam reprend."),
    # the in-match settings panel
    "MATCH_SETTINGS_TITLE": ("Match paused", "Partita in pausa", "Match en pause"),
    "MATCH_SETTINGS_RESUME": ("Resume", "Riprendi", "Reprendre"),
    "MATCH_SETTINGS_RESTART": ("Restart the match", "Ricomincia la partita", "Recommencer le match"),
    "MATCH_SETTINGS_TO_TITLE": ("Back to the title", "Torna al titolo", "Retour au titre"),
    "MATCH_SETTINGS_QUIT": ("Quit the game", "Esci dal gioco", "Quitter le jeu"),
    "MATCH_SETTINGS_OPEN": ("Pause", "Pausa", "Pause"),
}


def add(build):
    build.labels.update(STRINGS)
