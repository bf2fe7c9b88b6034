"""The match day's information pages beyond the commentary: the skater sheets, the coach's
after-jam advice (its texts and its thresholds, config/jam_feedback.json) and the role pictures of
the sheets."""

# custom id -> (English, Italian, French).
LABELS = {
    # the skater sheets
    "PLAYER_JAM_START_COMMITMENT": ("Effort this jam", "Impegno in questa jam", "Effort pour ce jam"),
    "PLAYER_ENERGY_TITLE": ("Energy left", "Energia rimasta", "Énergie restante"),
    "SELF_ESTEEM_BONUS_%%": ("Self-esteem: %% energy", "Autostima: %% energia", "Estime de soi : %% d'énergie"),
    "BONUS_BALANCE_%%": ("Match bonus: %%", "Bonus incontro: %%", "Bonus du match : %%"),
    "PLAYER_STATS_TITLE": ("Her numbers", "I suoi numeri", "Ses chiffres"),
    "PLAYER_JAM_SECTION": ("Last jam", "Ultima jam", "Dernier jam"),
    "PLAYER_MATCH_SECTION": ("This match", "Questo incontro", "Ce match"),
    # the coach's advice after a jam
    "JAM_FEEDBACK_TITLE": ("How did that jam go?", "Com'è andata la jam?", "Comment s'est passé ce jam ?"),
    "JAM_FEEDBACK_SHRINK": ("The shrink watched from the stands and took notes for you.",
                            "La psicologa ha guardato dagli spalti e ha preso appunti per te.",
                            "La psy a regardé depuis les gradins et a pris des notes pour toi."),
    "JAM_FFEDBACK_FORGET": ("Don't show me this again", "Non mostrarmelo più", "Ne plus me le montrer"),
    "CHANGED_ENERGY": ("Energy use", "Uso dell'energia", "Gestion de l'énergie"),
    "CHANGED_ENERGY_GOODJOB": ("You set each skater's effort to the jam.",
                               "Hai regolato l'impegno di ognuna sulla jam.",
                               "Tu as réglé l'effort de chacune selon le jam."),
    "CHANGED_ENERGY_IMPROVE": ("Open the strategy screen and set who pushes and who rests.",
                               "Apri la strategia e decidi chi spinge e chi riposa.",
                               "Ouvre la stratégie : qui pousse, qui se repose."),
    "RUN_WHEN_YOU_CAN": ("Sprints", "Scatti", "Sprints"),
    "RUN_WHEN_YOU_CAN_GOODJOB": ("Your jammer sprinted whenever the way was clear.",
                                 "La jammer è scattata ogni volta che c'era strada.",
                                 "Ta jammeuse a sprinté dès que la voie était libre."),
    "RUN_WHEN_YOU_CAN_IMPROVE": ("Sprint on the open track, far from the pack.",
                                 "Scatta in pista libera, lontano dal branco.",
                                 "Sprinte sur la piste libre, loin du pack."),
    "USE_FORMATIONS": ("Formations", "Schemi", "Formations"),
    "USE_FORMATIONS_GOODJOB": ("Your blockers were in formation for their jammer.",
                               "Le bloccatrici erano in schema per la loro jammer.",
                               "Tes bloqueuses étaient en formation face à leur jammeuse."),
    "USE_FORMATIONS_IMPROVE": ("Call a wall or a scatter before their jammer comes.",
                               "Chiama muro o dispersione prima che arrivi la jammer.",
                               "Lance un mur ou une dispersion avant leur jammeuse."),
    "USE_BOMBS_AND_CARDS": ("Bombs and cards", "Bombe e carte", "Bombes et cartes"),
    "USE_BOMBS_AND_CARDS_GOODJOB": ("Nothing you held went to waste.",
                                    "Niente di ciò che avevi è andato sprecato.",
                                    "Rien de ce que tu avais n'a été perdu."),
    "USE_BOMBS_AND_CARDS_IMPROVE": ("Bombs and cards left unused help nobody.",
                                    "Bombe e carte non usate non aiutano nessuno.",
                                    "Bombes et cartes inutilisées n'aident personne."),
    "USE_JUMPS_AND_GUARD": ("Jumps and guard", "Salti e guardia", "Sauts et garde"),
    "USE_JUMPS_AND_GUARD_GOODJOB": ("Jumps in the pack, and few hits taken.",
                                    "Salti nel branco, e pochi colpi presi.",
                                    "Des sauts dans le pack, peu de coups reçus."),
    "USE_JUMPS_AND_GUARD_IMPROVE": ("Jump in the pack, and guard before a hit.",
                                    "Salta nel branco e mettiti in guardia prima dei colpi.",
                                    "Saute dans le pack, garde-toi avant un coup."),
    "USE_EARLY_END": ("Early end", "Fine anticipata", "Fin anticipée"),
    "USE_EARLY_END_GOODJOB": ("You called the jam off while ahead.",
                              "Hai chiuso la jam mentre eri in vantaggio.",
                              "Tu as arrêté le jam en tête."),
    "USE_EARLY_END_IMPROVE": ("When your jammer leads late on, end the jam.",
                              "Se la jammer è in testa verso la fine, chiudi la jam.",
                              "Si ta jammeuse mène en fin de jam, arrête-le."),
}

# The advice's thresholds: what reads as a good job.
THRESHOLDS = {
    "_about": "When the coach's after-jam advice reads as a good job: shares are 0..1 of the controls' "
              "refreshes in the jam; counts are per jam. Written by tools/gen_demo_story.py.",
    "MinPercOfFormationDoneIsGood": 0.25,
    "HowManyEnergyChangesAreGoodBlockers": 1,
    "HowManyEnergyChangesAreGoodJammers": 1,
    "MinPercOfRunningDoneIsGood": 0.5,
    "HowManyHitsReceivedMaximum": 3,
    "HowManyGoodJumpsMinimum": 1,
    "HowManyBadJumpsMaximum": 1,
}

# The sheets' role pictures, by the names the sheets ask for.
ROLE_IMAGES = [("ROLE_JAMMER", "messages/jammer"), ("ROLE_PIVOT", "messages/pivot"),
               ("ROLE_BLOCKER", "messages/blocker")]


def add(build):
    build.labels.update(LABELS)
    build.config["jam_feedback"] = THRESHOLDS
    images = build.config["match_images"]["Images"]
    images += [{"Name": n, "Image": i} for n, i in ROLE_IMAGES if n not in {e["Name"] for e in images}]
