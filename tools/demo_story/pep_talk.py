"""The pep talk and the jam auto-play: the phrases of the pep talk (config/pep_talk.json, with the
tags and conditions the talk is judged by), the team's reaction script (Pep Talk Reaction, one
line per outcome in CMD), the auto-play's tunables (config/jam_autoplay.json) and both panels'
strings.

The phrases are written so that in every state of a match (ahead or behind, energy saved or
burned, a good or a bad ranking) some talks come out good, some so-so and some bad: the content
test holds the table to that.
"""
from .dsl import Line, Talk

REACTION = "Pep Talk Reaction"

# (key, column, compatible tags, incompatible tags, conditions, English, Italian, French)
PHRASES = [
    ("PEP_DIRECTION_SAVE", "DIRECTION", ["SAVE_ENERGY", "FLOWING"], ["BURN_ENERGY"], ["BURNEDENERGY"],
     "Skate smart and keep your legs for the end.", "Pattinate con la testa e tenete le gambe per il finale.",
     "Patinez malin et gardez vos jambes pour la fin."),
    ("PEP_DIRECTION_BURN", "DIRECTION", ["BURN_ENERGY", "ONLY_WINNING"], ["SAVE_ENERGY"], ["SAVEDENERGY"],
     "Go all out, leave everything on the track!", "Date tutto, lasciate tutto in pista!",
     "Donnez tout, laissez tout sur la piste !"),
    ("PEP_DIRECTION_CHASE", "DIRECTION", ["EXTRINSIC", "ONLY_WINNING"], ["FLOWING"], ["ARELOSING"],
     "Hit harder and chase every point.", "Colpite più forte e inseguite ogni punto.",
     "Frappez plus fort et chassez chaque point."),
    ("PEP_EMPATHY_PROUD", "EMPATHY", ["INTRINSIC", "MORE_THAN_WINNING"], ["ONLY_WINNING"], [],
     "I know it hurts, and I am proud of every one of you.", "So che fa male, e sono fiero di ognuna di voi.",
     "Je sais que ça fait mal, et je suis fier de chacune de vous."),
    ("PEP_EMPATHY_TOUGH", "EMPATHY", ["ONLY_WINNING", "BURN_ENERGY"], ["INTRINSIC", "SAVE_ENERGY"], [],
     "Nobody cares how tired you are.", "A nessuno importa quanto siete stanche.",
     "Personne ne se soucie de votre fatigue."),
    ("PEP_EMPATHY_BREATHE", "EMPATHY", ["FLOWING", "SAVE_ENERGY"], ["BURN_ENERGY"], [],
     "Breathe, and feel the rhythm of the pack.", "Respirate, e sentite il ritmo del branco.",
     "Respirez, et sentez le rythme du pack."),
    ("PEP_MEANING_TOGETHER", "MEANING", ["INTRINSIC", "MORE_THAN_WINNING"], ["ONLY_WINNING"], ["BADRANKING"],
     "We skate for each other, whatever the score.", "Pattiniamo l'una per l'altra, qualunque sia il punteggio.",
     "On patine les unes pour les autres, quel que soit le score."),
    ("PEP_MEANING_WIN", "MEANING", ["ONLY_WINNING", "EXTRINSIC"], ["MORE_THAN_WINNING", "INTRINSIC"],
     ["GOODRANKING"], "Only the win counts tonight.", "Stasera conta solo la vittoria.",
     "Ce soir, seule la victoire compte."),
    ("PEP_MEANING_SHOW", "MEANING", ["EXTRINSIC", "FLOWING"], [], ["AREWINNING"],
     "The crowd came for a show: give it one!", "Il pubblico è venuto per uno spettacolo: dateglielo!",
     "Le public est venu pour le spectacle : offrez-le-lui !"),
]

# The team's reply by the talk's outcome (the captain speaks).
REPLIES = {
    "GOOD_PEP": Line("DERA", "You heard the coach! Let's fly!", "Avete sentito il coach! Si vola!",
                     "Vous avez entendu le coach ! On s'envole !"),
    "SOSO_PEP": Line("DERA", "Sure, coach. Whatever you say.", "Certo, coach. Come dici tu.",
                     "D'accord, coach. Si tu le dis."),
    "BAD_PEP": Line("DERA", "Is that supposed to help? My legs feel heavier already.",
                    "Dovrebbe aiutarci? Mi sento già le gambe più pesanti.",
                    "C'est censé aider ? J'ai déjà les jambes plus lourdes."),
}

# The energy a good talk gives each home skater, and a bad one takes: the texts say the same.
GOOD_TALK_BONUS = 100
BAD_TALK_MALUS = 100

LABELS = {
    "PEP_TITLE": ("A word before the jam?", "Una parola prima della jam?", "Un mot avant le jam ?"),
    "PEP_TITLE_DESC": ("Give the team a pep talk. The right words bring energy; the wrong ones take it away.",
                       "Fai un discorso alla squadra. Le parole giuste danno energia, quelle sbagliate la tolgono.",
                       "Motive l'équipe. Les bons mots donnent de l'énergie, les mauvais en retirent."),
    "PEP_YES": ("Talk to them", "Parla alla squadra", "Leur parler"),
    "PEP_NO": ("Not now", "Non ora", "Pas maintenant"),
    "PEP_GENERATE_TITLE": ("Compose your pep talk: one phrase from each row", "Componi il discorso: una frase per riga",
                           "Compose ton discours : une phrase par ligne"),
    "PEP_PREVIEW_TITLE": ("Your talk", "Il tuo discorso", "Ton discours"),
    "PEP_DIRECTION_TITLE": ("Direction", "Direzione", "Direction"),
    "PEP_EMPATHY_TITLE": ("Empathy", "Empatia", "Empathie"),
    "PEP_MEANING_TITLE": ("Meaning", "Significato", "Sens"),
    "PEP_REACTION_TITLE": ("The team listens...", "La squadra ascolta...", "L'équipe écoute..."),
    "PEP_GO": ("Go!", "Via!", "Go !"),
    "PEP_CLOSE": ("Close", "Chiudi", "Fermer"),
    "PEP_END": ("Back to the match", "Torna all'incontro", "Retour au match"),
    "ENERGY_BONUS_EACH_PLAYER_%%": ("+%% energy for every skater", "+%% di energia a ogni pattinatrice",
                                    "+%% d'énergie pour chaque patineuse"),
    "ENERGY_BONUS_NO": ("No change in energy", "Nessun cambio di energia", "Pas de changement d'énergie"),
    "ENERGY_MALUS_EACH_PLAYER_%%": ("-%% energy for every skater", "-%% di energia a ogni pattinatrice",
                                    "-%% d'énergie pour chaque patineuse"),
    "PEP_GOOD_DID": ("A pep talk that landed", "Un discorso andato a segno", "Un discours qui a porté"),
    "PEP_GOOD_DID_PLOT": ("Three sentences at the bench, and the whole team skated taller.",
                          "Tre frasi in panchina, e tutta la squadra ha pattinato a testa alta.",
                          "Trois phrases au banc, et toute l'équipe a patiné plus grande."),
    # the jam auto-play
    "TOTALS": ("Match score", "Punteggio dell'incontro", "Score du match"),
    "AUTOPLAY_JAM_TITLE": ("Jam %%: the team plays it", "Jam %%: gioca la squadra", "Jam %% : l'équipe le joue"),
    "AUTOPLAY_EXPLAIN": ("Eight laps. Every lap won is worth 4 points.", "Otto giri. Ogni giro vinto vale 4 punti.",
                         "Huit tours. Chaque tour gagné vaut 4 points."),
    "AUTOPLAY_BOTH_SCORE": ("Both jammers score!", "Segnano entrambe le jammer!", "Les deux jammeuses marquent !"),
    "AUTOPLAY_NONE_SCORES": ("Nobody gets through.", "Nessuna passa.", "Personne ne passe."),
    "AUTOPLAY_AWAY_SCORES": ("They score.", "Segnano loro.", "Elles marquent."),
    "AUTOPLAY_HOME_SCORES": ("We score!", "Segniamo noi!", "On marque !"),
    "AUTOPLAY_FEEDBACK": ("The jam ends %% to %%.", "La jam finisce %% a %%.", "Le jam se termine %% à %%."),
}


def reaction():
    t = Talk(REACTION, "Logic", "route")
    commands = list(REPLIES)
    t.multi("route", [f'CMD == "{c}"' for c in commands], [f"reply-{c}" for c in commands] + [""])
    for c, line in REPLIES.items():
        t.line(f"reply-{c}", line)
    return t


def config():
    return {
        "_about": "The pep talk's phrases (ID: the UI string of the phrase; Type: its row, DIRECTION, EMPATHY "
                  "or MEANING; Compatible and Incompatible: its tags; Conditions: the match situations it is "
                  "judged against), the energy of a good and of a bad talk, and the team's reaction script. "
                  "Written by tools/gen_demo_story.py.",
        "Entries": [{"ID": key, "Type": column, "Compatible": compatible, "Incompatible": incompatible,
                     "Conditions": conditions}
                    for key, column, compatible, incompatible, conditions, *_ in PHRASES],
        "GoodTalkBonus": GOOD_TALK_BONUS,
        "BadTalkMalus": BAD_TALK_MALUS,
        "ReactionGenText": REACTION,
    }


def autoplay_config():
    return {
        "_about": "The jam auto-play: laps per jam, the away roll's range, the home side's maximum and its "
                  "bonuses, and how close two rolls make a drawn lap. Written by tools/gen_demo_story.py.",
        "LAP_ITERATIONS": 8, "AWAY_MAX": 30, "HOME_MIN": 10, "HOME_LOWSKILL": 3, "HOME_HIGHENERGY": 1,
        "HOME_SUPERHIGHENERGY": 2, "HOME_MORALE": 2, "DELTA_DRAW": 7,
    }


def add(build):
    build.add(reaction())
    build.labels.update(LABELS)
    build.labels.update({key: (en, it, fr) for key, _, _, _, _, en, it, fr in PHRASES})
    build.config["pep_talk"] = config()
    build.config["jam_autoplay"] = autoplay_config()
